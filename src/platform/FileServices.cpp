/*
 * Keeps a program-folder override and the command line in file-level state, and wraps POSIX calls
 * for file tests, deletion, and text reads and writes. The read and write loops retry on EINTR and
 * close the handle before raising. Failures become EInOutError through RaiseInOutError with the
 * saved errno.
 */
#include "FileServices.h"

#include "Exceptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string GProgramFolder;
std::vector<std::string> GParams;

std::string WithSlash(std::string folder)
{
    // An empty folder becomes "/" here; SetProgramFolder avoids this by keeping an empty text
    // empty.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

std::string ProgramFolder()
{
    if (!GProgramFolder.empty())
        return GProgramFolder;
    char path[PATH_MAX];
    // One byte is held back; readlink writes no terminator, so the returned length bounds the
    // text.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "./";
    const std::string exe(path, static_cast<size_t>(length));
    // "/usr/bin/app" gives "/usr/bin/"; the +1 keeps the trailing slash.
    return exe.substr(0, exe.rfind('/') + 1);
}

void SetProgramFolder(const std::string &folder)
{
    GProgramFolder = folder.empty() ? folder : WithSlash(folder);
}

void SetParams(std::vector<std::string> params)
{
    GParams = std::move(params);
}

void SetParams(int argc, char **argv)
{
    SetParams(std::vector<std::string>(argv, argv + argc));
}

std::string ParamStr(int i)
{
    // Negative or past-the-end indexes give an empty string instead of failing.
    return i >= 0 && static_cast<size_t>(i) < GParams.size() ? GParams[static_cast<size_t>(i)] : std::string();
}

bool FileExists(const std::string &name, bool followLinks)
{
    struct stat info {};
    const int result = followLinks ? ::stat(name.c_str(), &info) : ::lstat(name.c_str(), &info);
    // lstat reports the link itself, so a link to a folder counts as a file when links are not
    // followed; a failed call gives false.
    return result == 0 && !S_ISDIR(info.st_mode);
}

std::string HomeFolder()
{
    if (const char *home = std::getenv("HOME"); home && *home)
        return WithSlash(home);
    // Also taken when HOME is unset, not only when it is empty.
    return WithSlash(std::filesystem::temp_directory_path().string());
}

bool DeleteFile(const std::string &name)
{
    return ::unlink(name.c_str()) == 0;
}

namespace {

// Reads name into content: whole, or with firstLineOnly only as far as its
// first CR or LF (the file may be large). A missing file gives false when
// missingOk, else raises like every other failure.
bool ReadText(const std::string &name, std::string &content, bool firstLineOnly, bool missingOk)
{
    content.clear();
    const int handle = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) {
        if (errno == ENOENT && missingOk)
            return false;
        RaiseInOutError(errno);
    }
    char buffer[65536];
    // With firstLineOnly, the loop stops at the first chunk that holds CR or LF and keeps only the
    // part before it; otherwise it runs until read returns 0.
    for (bool ended = false; !ended;) {
        const ssize_t got = ::read(handle, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // errno is saved first because close may overwrite it.
            const int error = errno;
            ::close(handle);
            RaiseInOutError(error);
        }
        const std::string_view chunk(buffer, static_cast<size_t>(got));
        const size_t end = firstLineOnly ? chunk.find_first_of("\r\n") : std::string_view::npos;
        content += chunk.substr(0, end);
        ended = got == 0 || end != std::string_view::npos;
    }
    if (::close(handle) != 0)
        RaiseInOutError(errno);
    return true;
}

} // namespace

bool ReadTextFile(const std::string &name, std::string &content)
{
    return ReadText(name, content, false, true);
}

std::string ReadFirstLine(const std::string &name)
{
    std::string line;
    // A missing file raises here; a file with no line break yields its whole text.
    ReadText(name, line, true, false);
    return line;
}

void WriteTextFile(const std::string &name, const std::string &text)
{
    // Mode 0644 is filtered by the umask; an existing file is emptied before any byte is written.
    const int handle = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (handle < 0)
        RaiseInOutError(errno);
    size_t done = 0;
    while (done < text.size()) {
        // write may put fewer bytes than asked, so done advances by what was written until the
        // whole text is out.
        const ssize_t put = ::write(handle, text.data() + done, text.size() - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(handle);
            RaiseInOutError(error);
        }
        done += static_cast<size_t>(put);
    }
    if (::close(handle) != 0)
        RaiseInOutError(errno);
}
