#pragma once
// Builds AWS/HET and SIMH tape images in memory, well-formed or broken, for
// tests, benchmarks, fuzzing corpora and the sample images.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tapeimage {

using Bytes = std::vector<uint8_t>;

Bytes Text(std::string_view text);
// n bytes counting up from first (wrapping at 256).
Bytes Counting(size_t n, uint8_t first = 0);
Bytes ZlibCompress(const Bytes &data);
Bytes Bzip2Compress(const Bytes &data);

class Builder {
  public:
    // AWS/HET: a header with the given Flag bytes followed by data. PrevLen is
    // the previous block's CurLen unless given.
    Builder &AwsBlock(uint8_t flag0, const Bytes &data, uint8_t flag1 = 0,
                      std::optional<uint16_t> prevLen = std::nullopt);
    Builder &AwsFull(const Bytes &data) { return AwsBlock(0xA0, data); }
    Builder &AwsTapeMark() { return AwsBlock(0x40, {}); }
    // A header whose CurLen need not match the data that follows.
    Builder &AwsHeader(uint16_t curLen, uint16_t prevLen, uint8_t flag0, uint8_t flag1 = 0);

    // SIMH: length word, data, optional pad byte, trailing word.
    Builder &SimhRecord(const Bytes &data, bool padByte = false);
    // A record whose trailer is missing: only the word and the data.
    Builder &SimhRecordNoTrailer(const Bytes &data);
    Builder &SimhWord(uint32_t word);
    Builder &SimhTapeMark() { return SimhWord(0); }

    Builder &Raw(const Bytes &bytes);
    Builder &Le16(uint16_t value);
    Builder &Le32(uint32_t value);
    // Cuts the image to its first n bytes.
    Builder &Cut(size_t n);
    // Drops the last n bytes.
    Builder &DropLast(size_t n);

    const Bytes &Image() const { return FBytes; }
    size_t Size() const { return FBytes.size(); }
    // Writes the image to path; aborts the test run on failure.
    void WriteTo(const std::string &path) const;

  private:
    Bytes FBytes;
    uint16_t FLastCurLen = 0;
};

void WriteFile(const std::string &path, const Bytes &bytes);

// A fresh folder under the system's temporary folder, removed with its
// content when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &Path() const { return FPath; }
    std::string File(const std::string &name) const { return FPath + "/" + name; }

  private:
    std::string FPath;
};

} // namespace tapeimage
