#pragma once
// Hands a fuzz input to the code under test as a file that it opens by name:
// a memory file, rewritten for every input and named through /proc, so the
// fuzzer touches no disk.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

class MemoryImage {
  public:
    MemoryImage()
    {
        FHandle = memfd_create("kelvador-fuzz", MFD_CLOEXEC);
        if (FHandle < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        FPath = "/proc/self/fd/" + std::to_string(FHandle);
    }
    ~MemoryImage() { ::close(FHandle); }
    MemoryImage(const MemoryImage &) = delete;
    MemoryImage &operator=(const MemoryImage &) = delete;

    // Makes the file hold exactly these bytes; returns its name.
    const std::string &Write(const uint8_t *data, size_t size)
    {
        if (::ftruncate(FHandle, 0) != 0)
            std::abort();
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(FHandle, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0)
                std::abort();
            done += static_cast<size_t>(n);
        }
        return FPath;
    }

  private:
    int FHandle = -1;
    std::string FPath;
};

// A broken invariant is a crash for the fuzzer, with the reason on stderr.
#define FUZZ_REQUIRE(condition)                                                                                        \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #condition);                     \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)
