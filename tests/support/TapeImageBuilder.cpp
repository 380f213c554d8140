/*
 * Builds tape images byte by byte in one vector and writes them to files. Each Builder method
 * appends little-endian words or raw bytes and returns the builder, so calls chain. AwsHeader
 * remembers its CurLen, so the next AwsBlock's PrevLen chains to it by default. The free functions
 * make test data, compressed data and files, and TempDir gives a test a folder that is removed
 * with the object.
 */
#include "TapeImageBuilder.h"

#include <bzlib.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <zlib.h>

namespace tapeimage {

Bytes Text(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Counting(size_t n, uint8_t first)
{
    Bytes bytes(n);
    // The cast wraps at 256: first 250 with n 10 gives 250 to 255, then 0 to 3.
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

Bytes ZlibCompress(const Bytes &data)
{
    // compressBound is zlib's worst case, and compress2 at level 9 lowers size to the bytes it
    // used.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK)
        throw std::runtime_error("zlib compress failed");
    out.resize(size);
    return out;
}

Bytes Bzip2Compress(const Bytes &data)
{
    // The buffer leaves room for bzip2's worst case of 1% more plus 600 bytes; the call uses block
    // size 9, no messages and the default work factor.
    unsigned int size = static_cast<unsigned int>(data.size() + data.size() / 100 + 600);
    Bytes out(size);
    if (BZ2_bzBuffToBuffCompress(reinterpret_cast<char *>(out.data()), &size,
                                 const_cast<char *>(reinterpret_cast<const char *>(data.data())),
                                 static_cast<unsigned int>(data.size()), 9, 0, 0) != BZ_OK)
        throw std::runtime_error("bzip2 compress failed");
    out.resize(size);
    return out;
}

Builder &Builder::Le16(uint16_t value)
{
    FBytes.push_back(static_cast<uint8_t>(value));
    FBytes.push_back(static_cast<uint8_t>(value >> 8));
    return *this;
}

Builder &Builder::Le32(uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        FBytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
}

Builder &Builder::Raw(const Bytes &bytes)
{
    FBytes.insert(FBytes.end(), bytes.begin(), bytes.end());
    return *this;
}

Builder &Builder::AwsHeader(uint16_t curLen, uint16_t prevLen, uint8_t flag0, uint8_t flag1)
{
    Le16(curLen).Le16(prevLen);
    FBytes.push_back(flag0);
    FBytes.push_back(flag1);
    // CurLen is kept even when a header is written alone, so a following AwsBlock without prevLen
    // chains to it.
    FLastCurLen = curLen;
    return *this;
}

Builder &Builder::AwsBlock(uint8_t flag0, const Bytes &data, uint8_t flag1, std::optional<uint16_t> prevLen)
{
    // CurLen is 16 bits, so data above 65535 bytes cannot be described.
    if (data.size() > 0xFFFF)
        throw std::invalid_argument("AWS block too long");
    AwsHeader(static_cast<uint16_t>(data.size()), prevLen.value_or(FLastCurLen), flag0, flag1);
    return Raw(data);
}

Builder &Builder::SimhRecord(const Bytes &data, bool padByte)
{
    const auto length = static_cast<uint32_t>(data.size());
    Le32(length).Raw(data);
    // The pad byte counts in neither length word: 81 bytes with a pad take 4 + 81 + 1 + 4 = 90
    // bytes.
    if (padByte)
        FBytes.push_back(0);
    return Le32(length);
}

Builder &Builder::SimhRecordNoTrailer(const Bytes &data)
{
    return Le32(static_cast<uint32_t>(data.size())).Raw(data);
}

Builder &Builder::SimhWord(uint32_t word)
{
    return Le32(word);
}

Builder &Builder::Cut(size_t n)
{
    if (n < FBytes.size())
        FBytes.resize(n);
    return *this;
}

Builder &Builder::DropLast(size_t n)
{
    // Dropping more bytes than the image holds leaves it empty.
    FBytes.resize(n < FBytes.size() ? FBytes.size() - n : 0);
    return *this;
}

void Builder::WriteTo(const std::string &path) const
{
    WriteFile(path, FBytes);
}

void WriteFile(const std::string &path, const Bytes &bytes)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    // An empty vector's data() may be null, which fwrite must not get.
    if (!file || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) ||
        std::fclose(file) != 0)
        throw std::runtime_error("cannot write " + path);
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvador-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string's own buffer, so pattern then names the folder it
    // created.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    FPath = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(FPath, ignored);
}

} // namespace tapeimage
