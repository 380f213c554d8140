/*
 * Keeps a name-to-function table of test scenarios, filled by TScenarioRegistrar objects during
 * static initialisation. RunAsUser starts a copy of this executable through a shell pipe with a
 * fresh HOME and, when running as root, under a lower user and group id; the child passes its
 * arguments to RunScenarioFromArgs, whose scenario prints results with Report. The parent reads
 * those key=value lines back into a map.
 */
#include "AsUser.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::map<std::string, TScenario> &Scenarios()
{
    // A function-local static is built on first use, so registrars in other translation units can
    // add to it whatever their initialisation order.
    static std::map<std::string, TScenario> scenarios;
    return scenarios;
}

// A copy of this program that the unprivileged user may run: the build
// folder itself may be closed to it. Made once, removed at exit.
struct TProgramCopy {
    std::string Folder;
    std::string Path;
    TProgramCopy()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvador-exe-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a writable
        // string.
        if (!mkdtemp(pattern.data()))
            std::abort();
        Folder = pattern;
        Path = Folder + "/tests";
        std::filesystem::copy_file("/proc/self/exe", Path);
        // Mode 0755 on both lets any user enter the folder and run the copy.
        std::filesystem::permissions(Folder, std::filesystem::perms(0755));
        std::filesystem::permissions(Path, std::filesystem::perms(0755));
    }
    ~TProgramCopy()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
};

} // namespace

TScenarioRegistrar::TScenarioRegistrar(const char *name, TScenario scenario)
{
    Scenarios()[name] = scenario;
}

int RunScenarioFromArgs(int argc, char **argv)
{
    // -1 tells the caller these arguments are not a scenario request.
    if (argc < 3 || std::string(argv[1]) != "--scenario")
        return -1;
    const auto found = Scenarios().find(argv[2]);
    if (found == Scenarios().end()) {
        std::fprintf(stderr, "no scenario %s\n", argv[2]);
        return 2;
    }
    return found->second();
}

void Report(const std::string &key, const std::string &value)
{
    std::printf("%s=%s\n", key.c_str(), value.c_str());
    // Flushing each line puts it in the pipe even if the child dies afterwards.
    std::fflush(stdout);
}

std::map<std::string, std::string> RunAsUser(const std::string &name)
{
    // Made on the first call and removed when the test program exits.
    static TProgramCopy copy;
    std::string command = "env HOME='" + copy.Folder + "' QT_QPA_PLATFORM=offscreen ";
    if (geteuid() == 0)
        command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    // Quoting keeps each path one shell word; the scenario name is passed as it stands.
    command += "'" + copy.Path + "' --scenario " + name;
    std::map<std::string, std::string> result;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) {
        result["exit"] = "popen failed";
        return result;
    }
    char line[4096];
    // A line longer than the buffer arrives in pieces, each parsed on its own.
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        const size_t equals = text.find('=');
        // Lines without '=' are skipped; the key ends at the first '=', so values may hold more,
        // and a repeated key keeps its last value.
        if (equals != std::string::npos)
            result[text.substr(0, equals)] = text.substr(equals + 1);
    }
    const int status = pclose(pipe);
    // Set after the loop, so it overrides any "exit" line the child printed.
    result["exit"] = WIFEXITED(status) ? std::to_string(WEXITSTATUS(status)) : "signal";
    return result;
}
