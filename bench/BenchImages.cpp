/*
 * Generates large synthetic AWS and SIMH tape images for the benchmarks in a folder taken from
 * KELVADOR_BENCH_DIR, or a default under /tmp when that is unset or empty. Each public accessor
 * builds its file through a function-local static, so the work happens at most once per process.
 * Make skips writing when a file of the expected size already exists, so images also carry over
 * between runs. AwsBlock and SimhRecord frame one unit filled with a constant byte, and Make
 * repeats that unit in chunks of about 1 MiB.
 */
#include "BenchImages.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace benchimages {

namespace {

std::string Folder()
{
    const char *dir = std::getenv("KELVADOR_BENCH_DIR");
    // The result of mkdir is not checked, so an existing folder passes, and any other failure only
    // shows up later when fopen in Make fails.
    std::string folder = dir && *dir ? dir : "/tmp/kelvador-bench";
    ::mkdir(folder.c_str(), 0755);
    return folder;
}

// Writes count copies of unit, reusing an existing file of the right size.
std::string Make(const std::string &name, const std::vector<uint8_t> &unit, int64_t count,
                 const std::vector<uint8_t> &head = {})
{
    const std::string path = Folder() + "/" + name;
    // For example, Aws80() gives an 86-byte head plus 9,999,999 units of 86 bytes, which is
    // 860,000,000 bytes.
    const int64_t size = static_cast<int64_t>(head.size()) + static_cast<int64_t>(unit.size()) * count;
    // Reuse is judged by size alone, never by content. FileSize returns -1 for a missing file,
    // which never equals a size of zero or more.
    if (FileSize(path) == size)
        return path;
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    std::fwrite(head.data(), 1, head.size(), file);
    std::vector<uint8_t> chunk;
    // Packs as many whole units as fit in 1 MiB: 12,192 for 86-byte units and 31 for 32,774-byte
    // units. For the 1,048,584-byte SIMH unit the division gives 0, which is raised to 1.
    const int64_t perChunk = std::max<int64_t>(1, (1 << 20) / static_cast<int64_t>(unit.size()));
    for (int64_t i = 0; i < perChunk; ++i)
        chunk.insert(chunk.end(), unit.begin(), unit.end());
    for (int64_t done = 0; done < count; done += perChunk) {
        // The last pass writes only the units still owed, so the file holds exactly count units
        // after the head.
        const int64_t n = std::min(perChunk, count - done);
        std::fwrite(chunk.data(), 1, static_cast<size_t>(n) * unit.size(), file);
    }
    std::fclose(file);
    return path;
}

std::vector<uint8_t> AwsBlock(uint16_t length)
{
    // Builds a 6-byte header followed by length data bytes of 0x40. Bytes 0–1 hold the length low
    // byte first, and bytes 4–5 hold fixed flag values.
    std::vector<uint8_t> block(6 + length, 0x40);
    block[0] = static_cast<uint8_t>(length);
    block[1] = static_cast<uint8_t>(length >> 8);
    block[2] = block[0]; // PrevLen of every block after the first
    block[3] = block[1];
    block[4] = 0xA0;
    block[5] = 0;
    return block;
}

std::vector<uint8_t> SimhRecord(uint32_t length)
{
    // Puts the little-endian length word in front of the data and repeats it after the data, so
    // length 80 gives an 88-byte record.
    std::vector<uint8_t> record(8 + length, 0x41);
    for (int i = 0; i < 4; ++i) {
        record[i] = static_cast<uint8_t>(length >> (8 * i));
        record[4 + length + i] = record[i];
    }
    return record;
}

// The first AWS block has PrevLen 0, so it is written apart.
std::vector<uint8_t> FirstAws(uint16_t length)
{
    std::vector<uint8_t> block = AwsBlock(length);
    block[2] = block[3] = 0;
    return block;
}

} // namespace

const std::string &Aws80(int64_t blocks)
{
    // The head is the first block, so blocks - 1 copies are added after it. Because path is
    // static, only the argument of the first call takes effect.
    static const std::string path = Make("aws80.aws", AwsBlock(80), blocks - 1, FirstAws(80));
    return path;
}

const std::string &Aws32K()
{
    // 25,600 blocks of 32,774 bytes make 839,014,400 bytes.
    static const std::string path = Make("aws32k.aws", AwsBlock(32768), 800 * 32 - 1, FirstAws(32768));
    return path;
}

const std::string &Simh80(int64_t records)
{
    static const std::string path = Make("simh80.tap", SimhRecord(80), records);
    return path;
}

const std::string &Simh1M()
{
    static const std::string path = Make("simh1m.tap", SimhRecord(1 << 20), 1);
    return path;
}

int64_t FileSize(const std::string &path)
{
    struct stat info {};
    // Returns -1 when stat fails.
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
}

int64_t CatFile(const std::string &path)
{
    // The real command, so that the baseline is what a user measures.
    const std::string command = "cat '" + path + "' > /dev/null";
    // A nonzero status from the shell returns 0 rather than the size.
    if (std::system(command.c_str()) != 0)
        return 0;
    return FileSize(path);
}

} // namespace benchimages
