#pragma once
// Large generated images for the benchmarks, written once per run into a
// temporary folder (KELVADOR_BENCH_DIR overrides it) and reused.

#include <cstdint>
#include <string>

namespace benchimages {

// ~10 million 80-byte AWS blocks (about 860 MB).
const std::string &Aws80(int64_t blocks = 10'000'000);
// 32 KiB AWS blocks, about 800 MB.
const std::string &Aws32K();
// ~10 million 80-byte SIMH records.
const std::string &Simh80(int64_t records = 10'000'000);
// One 1 MiB SIMH record.
const std::string &Simh1M();

// Runs `cat file > /dev/null`; returns the file's size, 0 when cat failed.
int64_t CatFile(const std::string &path);
int64_t FileSize(const std::string &path);

} // namespace benchimages
