/*
 * Runs the openssl command and a python3 HTTP(S) server as child processes for tests. Spawn starts
 * a program with input from /dev/null and both output streams appended to one file. Run waits for
 * that program and throws with the file's text unless it exits with code 0. MakeCertificates runs
 * openssl twice, the CA first, because the server certificate is signed with the CA's key.
 * TTestServer starts the server, polls a ready file for its port, and Stop ends it with SIGTERM,
 * then SIGKILL.
 */
#include "HttpsTestServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace testserver {

namespace {

// A file that cannot be read or has not been written yet gives an empty string, which the start-up
// poll takes as not ready.
std::string ReadText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts program with args, its output into outputFile; returns the pid.
pid_t Spawn(const std::vector<std::string> &args, const std::string &outputFile)
{
    std::vector<char *> argv;
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Appending lets runs that share one output file keep each run's text, and descriptor 2
    // becomes a copy of 1, so errors land in the same file.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

void Run(const std::vector<std::string> &args, const std::string &outputFile)
{
    const pid_t pid = Spawn(args, outputFile);
    int status = 0;
    // The wait is retried only when a signal interrupts it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " " + args[1] + " failed:\n" + ReadText(outputFile));
}

} // namespace

TCertificates MakeCertificates(const std::string &folder, const std::string &subjectAltName)
{
    // A configuration of our own, so that the system's openssl.cnf adds nothing.
    const std::string config = folder + "/openssl.cnf";
    // The -extensions option of each run below picks [ca] or [server], and only the server section
    // gets subjectAltName.
    std::ofstream(config) << "[req]\ndistinguished_name = dn\nprompt = no\n[dn]\nCN = unused\n"
                             "[ca]\nbasicConstraints = critical,CA:TRUE\nkeyUsage = critical,keyCertSign,cRLSign\n"
                             "subjectKeyIdentifier = hash\n"
                             "[server]\nbasicConstraints = critical,CA:FALSE\nkeyUsage = critical,digitalSignature\n"
                             "extendedKeyUsage = serverAuth\nauthorityKeyIdentifier = keyid\n"
                             "subjectAltName = "
                          << subjectAltName << "\n";
    TCertificates made{folder + "/ca.pem", folder + "/server.pem", folder + "/server.key"};
    const std::string caKey = folder + "/ca.key", output = folder + "/openssl.out";
    const std::vector<std::string> newKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    std::vector<std::string> ca = {"openssl",
                                   "req",
                                   "-config",
                                   config,
                                   "-x509",
                                   "-extensions",
                                   "ca",
                                   "-days",
                                   "2",
                                   "-subj",
                                   "/CN=Kelvador Test CA",
                                   "-keyout",
                                   caKey,
                                   "-out",
                                   made.CAFile};
    ca.insert(ca.end(), newKey.begin(), newKey.end());
    Run(ca, output);
    // This run uses the CA certificate and key from the run above, so that run must have
    // succeeded; the subject CN is 127.0.0.1.
    std::vector<std::string> server = {"openssl",       "req",        "-config",   config,       "-x509",
                                       "-extensions",   "server",     "-days",     "2",          "-subj",
                                       "/CN=127.0.0.1", "-CA",        made.CAFile, "-CAkey",     caKey,
                                       "-keyout",       made.KeyFile, "-out",      made.CertFile};
    server.insert(server.end(), newKey.begin(), newKey.end());
    Run(server, output);
    return made;
}

TTestServer::TTestServer(const std::string &workDir, const TServerOptions &options)
    : FLogFile(workDir + "/server.log"), FSecure(!options.CertFile.empty())
{
    const std::string ready = workDir + "/server.port", output = workDir + "/server.out";
    std::vector<std::string> args = {
        "python3", KELVADOR_TEST_SERVER_SCRIPT, "--root", options.Root, "--ready", ready, "--log", FLogFile};
    if (FSecure)
        args.insert(args.end(), {"--cert", options.CertFile, "--key", options.KeyFile});
    // Each pair becomes one flag valued path=value: {"/old", "/new"} gives --redirect /old=/new,
    // and {"/gone", 404} gives --status /gone=404.
    for (const auto &[path, location] : options.Redirects)
        args.insert(args.end(), {"--redirect", path + "=" + location});
    for (const auto &[path, status] : options.Statuses)
        args.insert(args.end(), {"--status", path + "=" + std::to_string(status)});
    FPid = Spawn(args, output);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string port = ReadText(ready);
        if (!port.empty()) {
            FPort = std::stoi(port);
            return;
        }
        int status = 0;
        // The pid comes back only once the child has ended, and that call reaps it, so FPid is
        // cleared and a later Stop does nothing.
        if (waitpid(FPid, &status, WNOHANG) == FPid) {
            FPid = -1;
            throw std::runtime_error("test server ended:\n" + ReadText(output));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A constructor that throws does not run the destructor, so the process is stopped here before
    // the exception leaves.
    Stop();
    throw std::runtime_error("test server did not start in time:\n" + ReadText(output));
}

TTestServer::~TTestServer()
{
    Stop();
}

void TTestServer::Stop()
{
    if (FPid <= 0)
        return;
    kill(FPid, SIGTERM);
    // 250 checks 20 ms apart give the process about 5 s to exit on SIGTERM.
    for (int i = 0; i < 250; ++i) {
        if (waitpid(FPid, nullptr, WNOHANG) == FPid) {
            FPid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
    FPid = -1;
}

std::string TTestServer::Url(const std::string &path) const
{
    return std::string(FSecure ? "https" : "http") + "://127.0.0.1:" + std::to_string(FPort) + path;
}

std::vector<std::string> TTestServer::Log() const
{
    std::vector<std::string> lines;
    // The log is read afresh on each call, so lines the server wrote since the last call show up.
    std::istringstream in(ReadText(FLogFile));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> TTestServer::Requests() const
{
    std::vector<std::string> requests;
    // rfind at position 0 tests only the start of the line, so "connect" lines drop out.
    for (const std::string &line : Log())
        if (line.rfind("GET ", 0) == 0)
            requests.push_back(line);
    return requests;
}

} // namespace testserver
