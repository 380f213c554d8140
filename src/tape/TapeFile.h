#pragma once
// A tape image opened read-only, byte-addressed with 64-bit offsets.
//
// Reads go through a read-ahead window so that a scan makes no system call
// per entry: a small read inside the window is a copy, a seek is only a
// position change, and a read outside the window refills it. After a long
// skip forward (over a big record's data) the refill is small, so a scan of
// big records reads their headers and not their data. A seek beyond the end
// succeeds; the read that follows fails with "Read past end of file".

#include "Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

class TapeFile {
  public:
    static constexpr size_t WindowSize = 128 * 1024;
    static constexpr size_t SmallWindow = 4096;
    static constexpr int64_t SkipThreshold = 16 * 1024;

    TapeFile();
    ~TapeFile();
    TapeFile(const TapeFile &) = delete;
    TapeFile &operator=(const TapeFile &) = delete;

    // Opens for reading only; raises EInOutError with the mapped text.
    void Open(const std::string &fileName);
    // Closes; raises EInOutError when the system reports a failure.
    void Close();
    bool IsOpen() const { return FHandle >= 0; }

    void Seek(int64_t position)
    {
        FSkipped = position - FPosition >= SkipThreshold;
        FPosition = position;
    }
    int64_t Position() const { return FPosition; }
    // The size found when the file was opened, or by the last BeforeEnd().
    int64_t Size() const { return FSize; }
    bool Eof() const { return FPosition >= FSize; }
    // True while the position is below the size. At the size, the file's
    // size is looked up again, so an image that grew meanwhile is read on.
    bool BeforeEnd() { return FPosition < FSize || (RefreshSize(), FPosition < FSize); }
    // Bytes read from the file so far.
    uint64_t BytesRead() const { return FBytesRead; }

    // Reads exactly count bytes at the position and moves past them.
    void Read(void *buffer, size_t count)
    {
        const int64_t offset = FPosition - FWindowStart;
        if (offset >= 0 && static_cast<uint64_t>(offset) + count <= FWindowLength) {
            std::memcpy(buffer, FWindow.get() + offset, count);
            FPosition += static_cast<int64_t>(count);
            return;
        }
        ReadSlow(buffer, count);
    }

    // Drops the read-ahead window, so the next read goes to the file again.
    void DropWindow() { FWindowLength = 0; }

  private:
    void RefreshSize();
    void ReadSlow(void *buffer, size_t count);
    // Reads up to count bytes at offset; returns the number read (short only
    // at the end of the file). Raises EInOutError on a system error.
    size_t ReadAt(unsigned char *buffer, size_t count, int64_t offset);

    int FHandle = -1;
    int64_t FPosition = 0;
    int64_t FSize = 0;
    std::unique_ptr<unsigned char[]> FWindow;
    int64_t FWindowStart = 0;
    uint64_t FWindowLength = 0;
    bool FSkipped = false;
    bool FRegular = false;
    uint64_t FBytesRead = 0;
};
