/*
 * Reads a tape image through a POSIX descriptor with positioned reads, so the descriptor's own
 * offset is never relied on. Open checks the file and records its kind and size, ReadSlow refills
 * the window that the inline Read copies from, and Close resets the state. System failures are
 * raised through RaiseInOutError with the errno value.
 */
#include "TapeFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TapeFile::TapeFile() : FWindow(new unsigned char[WindowSize]) {}

TapeFile::~TapeFile()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

void TapeFile::Open(const std::string &fileName)
{
    if (FHandle >= 0)
        Close();
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const int handle = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (handle < 0)
        RaiseInOutError(errno);
    struct stat info {};
    if (::fstat(handle, &info) != 0) {
        // errno is kept here because close can change it.
        const int error = errno;
        ::close(handle);
        RaiseInOutError(error);
    }
    // A directory can be opened read-only, so it is refused here with EISDIR.
    if (S_ISDIR(info.st_mode)) {
        ::close(handle);
        RaiseInOutError(EISDIR);
    }
    FHandle = handle;
    // Devices and pipes report size 0: nothing to scan, and reads that fail
    // end in an error line rather than a wait.
    FRegular = S_ISREG(info.st_mode);
    FSize = FRegular ? static_cast<int64_t>(info.st_size) : 0;
    // An empty window keeps data from a previously opened file from being copied.
    FPosition = 0;
    FWindowStart = 0;
    FWindowLength = 0;
}

void TapeFile::Close()
{
    if (FHandle < 0)
        return;
    const int handle = FHandle;
    // The handle is marked closed before close runs, so a raise still leaves the object closed;
    // EINTR counts as closed.
    FHandle = -1;
    FSize = 0;
    FRegular = false;
    FPosition = 0;
    FWindowLength = 0;
    if (::close(handle) != 0 && errno != EINTR)
        RaiseInOutError(errno);
}

void TapeFile::RefreshSize()
{
    struct stat info {};
    if (FHandle >= 0 && FRegular && ::fstat(FHandle, &info) == 0)
        FSize = static_cast<int64_t>(info.st_size);
}

// Offsets beyond 2 GiB reach pread unchanged.
static_assert(sizeof(off_t) == 8, "a 64-bit off_t is needed");

size_t TapeFile::ReadAt(unsigned char *buffer, size_t count, int64_t offset)
{
    if (FHandle < 0)
        RaiseInOutError(EBADF);
    size_t done = 0;
    while (done < count) {
        // pread at offset plus done carries on after a short read; EINTR retries, and a return of
        // 0 ends the loop at the end of the file.
        const ssize_t got = ::pread(FHandle, buffer + done, count - done, offset + static_cast<int64_t>(done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            RaiseInOutError(errno);
        }
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    FBytesRead += done;
    return done;
}

void TapeFile::ReadSlow(void *buffer, size_t count)
{
    if (FPosition < 0)
        RaiseInOutError(EINVAL);
    auto *out = static_cast<unsigned char *>(buffer);
    if (count >= WindowSize / 2) {
        // A large read (a record for the dump) goes straight to the caller.
        if (ReadAt(out, count, FPosition) < count)
            throw EInOutError(ReadPastEndText);
        FPosition += static_cast<int64_t>(count);
        return;
    }
    // The window is emptied first, so a raise in ReadAt leaves no half-overwritten window in use.
    FWindowLength = 0;
    // After a seek 16 KiB or more forward, a 6-byte header read fetches only 4096 bytes instead of
    // 128 KiB.
    const size_t size = FSkipped ? std::max(SmallWindow, count) : WindowSize;
    const size_t got = ReadAt(FWindow.get(), size, FPosition);
    FWindowStart = FPosition;
    FWindowLength = got;
    if (got < count)
        throw EInOutError(ReadPastEndText);
    std::memcpy(out, FWindow.get(), count);
    FPosition += static_cast<int64_t>(count);
}
