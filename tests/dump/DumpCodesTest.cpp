/*
 * Checks the text and decompression helpers behind the dump: BytesToHex groups bytes in dotted
 * fours, BytesToOctal reads bytes as a stream of 3-bit digits and reports the leftover bits, and
 * the pair walks turn those texts into EBCDIC, ASCII or CDC display-code characters through the
 * tables shown here. The 16-bit forms take a start and count, and the Append forms give the same
 * grouping over any length. ZlibConvert and Bzip2Convert fill at most DstLen bytes and set DstLen
 * to what they wrote; on failure they raise Edecompressionerror with the library's error text and
 * leave DstLen as it was.
 */
#include "DumpCodes.h"
#include "Exceptions.h"
#include "TapeImageBuilder.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace tapeimage;

namespace {

std::string Hex(const Bytes &b)
{
    // The size goes in as a 16-bit count, so callers keep inputs to 65535 bytes.
    return BytesToHex(b.data(), 0, static_cast<uint16_t>(b.size()));
}

// The octal digits of a byte stream, bit by bit, grouped by four: the slow
// reading of what BytesToOctal must give.
std::string ReferenceOctal(const Bytes &b)
{
    // Only whole digits are produced, since n × 8 / 3 rounds down. Example: {1, 2, 3} is 24 bits,
    // giving 8 digits "0020.1003.", with a dot after each fourth digit, the last one included.
    const size_t digits = b.size() * 8 / 3;
    std::string text;
    for (size_t d = 0; d < digits; ++d) {
        int value = 0;
        for (size_t bit = 3 * d; bit < 3 * d + 3; ++bit)
            value = value << 1 | ((b[bit / 8] >> (7 - bit % 8)) & 1);
        text += static_cast<char>('0' + value);
        if (d % 4 == 3)
            text += '.';
    }
    return text;
}

std::string Message(const std::function<void()> &action)
{
    // Only the decompression error is caught; the marker text stands for nothing raised, and other
    // exceptions pass through.
    try {
        action();
    } catch (const Edecompressionerror &error) {
        return error.Message();
    }
    return "(nothing raised)";
}

Bytes GzipCompress(const Bytes &data)
{
    z_stream z{};
    // Window bits 15 + 16 make zlib write a gzip wrapper instead of a zlib header, which
    // ZlibConvert must reject as a data error.
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The 64 spare bytes let the single Z_FINISH call finish on small, hardly compressible input;
    // the check for Z_STREAM_END confirms it did.
    Bytes out(data.size() + 64);
    z.next_in = const_cast<uint8_t *>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

Bytes ZlibWithDictionary(const Bytes &data)
{
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, 9), Z_OK);
    const Bytes dictionary = Text("dictionary");
    // A preset dictionary makes the stream's header ask for that dictionary, so inflating without
    // it stops with "need dictionary".
    deflateSetDictionary(&z, dictionary.data(), static_cast<uInt>(dictionary.size()));
    Bytes out(data.size() + 64);
    z.next_in = const_cast<uint8_t *>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

} // namespace

TEST(BytesToHex, GroupsOfFourBytes)
{
    const Bytes sixteen = Counting(16);
    // The count is in bytes, and a dot follows every fourth byte from start: 5 bytes give
    // "00010203.04".
    const std::tuple<Bytes, uint16_t, uint16_t, const char *> cases[] = {
        {{1, 2, 3, 4, 5, 6}, 0, 6, "01020304.0506"},
        {sixteen, 0, 16, "00010203.04050607.08090A0B.0C0D0E0F"},
        {sixteen, 0, 4, "00010203"},
        {sixteen, 0, 5, "00010203.04"},
        {sixteen, 10, 3, "0A0B0C"},
        {{0xAB, 0xFF}, 0, 2, "ABFF"},
        {sixteen, 0, 0, ""},
        {sixteen, 65535, 2, ""}, // past the 16-bit positions: nothing is read
    };
    for (const auto &[bytes, start, count, text] : cases)
        EXPECT_EQ(BytesToHex(bytes.data(), start, count), text) << text;
}

TEST(BytesToHex, LargestInputAndWideForm)
{
    const Bytes bytes = Counting(65535, 0x80);
    const std::string text = Hex(bytes);
    // 65535 bytes give 131070 digits and 16383 dots. The bytes start at 0x80 and wrap every 256,
    // so the last one is 0x7E.
    EXPECT_EQ(text.size(), 147453u);
    EXPECT_EQ(text.substr(text.size() - 11), "7A7B.7C7D7E");
    // The walk's position never wraps: the last character is the last byte's.
    const std::string ascii = HexToASCII(text);
    ASSERT_EQ(ascii.size(), 65535u);
    EXPECT_EQ(ascii.substr(ascii.size() - 3), "|}~");

    // The wide form continues the same grouping over any count.
    const Bytes big = Counting(200000, 7);
    std::string wide = "x";
    // AppendBytesToHex adds to what the string already holds, so the leading "x" stays and the hex
    // starts at index 1; each 16-byte line takes 36 characters, 35 plus a dot.
    AppendBytesToHex(wide, big.data(), big.size());
    ASSERT_EQ(wide.size(), 1 + HexTextLength(big.size()));
    EXPECT_EQ(wide.substr(1, 147453), Hex(Bytes(big.begin(), big.begin() + 65535)));
    for (size_t line = 0; line < big.size() / 16; line += 997)
        EXPECT_EQ(wide.substr(1 + 36 * line, 35), Hex(Bytes(big.begin() + 16 * line, big.begin() + 16 * line + 16)));
}

TEST(BytesToOctal, DigitsLeftoverAndSeparators)
{
    // {0xFF} is 8 bits, two digits with 2 bits left over; {1, 2, 3, 4} is 32 bits, ten digits with
    // 2 left over.
    const std::tuple<Bytes, const char *, int32_t> cases[] = {
        {{1, 2, 3}, "0020.1003.", 0}, {{0xFF}, "77", 2}, {{1, 2}, "0020.1", 1}, {{1, 2, 3, 4}, "0020.1003.01", 2},
        {{0, 0, 7}, "0000.0007.", 0}, // the eighth digit is the third byte's low 3 bits
    };
    for (const auto &[bytes, text, leftover] : cases) {
        int32_t got = -1;
        EXPECT_EQ(BytesToOctal(bytes.data(), 0, static_cast<uint16_t>(bytes.size()), got), text);
        EXPECT_EQ(got, leftover) << text;
    }
    // With count 0 nothing is read, and the leftover argument keeps its earlier value.
    int32_t untouched = 99;
    EXPECT_EQ(BytesToOctal(Counting(3).data(), 0, 0, untouched), "");
    EXPECT_EQ(untouched, 99);

    const Bytes fifteen = Counting(15, 0xF1);
    const std::string words = BytesToOctal(fifteen.data(), 0, 15, untouched);
    // Fifteen bytes are 120 bits: 40 digits in ten groups, each followed by a dot.
    EXPECT_EQ(words.size(), 50u);
    EXPECT_EQ(std::count(words.begin(), words.end(), '.'), 10);
}

TEST(BytesToOctal, MatchesTheBitStreamForAnyLength)
{
    const Bytes bytes = Counting(70000, 0x35);
    for (size_t n : {1, 2, 3, 4, 5, 14, 15, 16, 17, 29, 30, 31, 65535, 65536, 70000}) {
        const Bytes part(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(n));
        std::string text;
        int32_t leftover = -1;
        AppendBytesToOctal(text, part.data(), n, leftover);
        EXPECT_EQ(text, ReferenceOctal(part)) << n;
        // The leftover is the bit count modulo 3; lengths past 65535 go only through the Append
        // form.
        EXPECT_EQ(leftover, static_cast<int32_t>(8 * n % 3)) << n;
        if (n <= 65535) {
            EXPECT_EQ(BytesToOctal(part.data(), 0, static_cast<uint16_t>(n), leftover), text) << n;
        }
    }
}

TEST(PairWalks, Examples)
{
    // The walks skip dots and read two digits per character; a lone hex digit gives nothing, as
    // does the single octal digit "7", while one digit after whole pairs still gives a character,
    // as the A in ":PA" shows.
    const std::tuple<std::string (*)(std::string_view), const char *, const char *> cases[] = {
        {HexToEBCDIC, "C1C2C3F1.8182404B", "ABC1ab ."},
        {HexToEBCDIC, "4B5F6A79B0B9E07FA1", ".^|..`\\\"~"},
        {HexToASCII, "48656C6C.6F000A7F", "Hello..."},
        {HexToASCII, "207E7F001F80FF", " ~....."},
        {HexToASCII, "6c6C", "ll"}, // lower-case digits are digits
        {OctalToDisplayCode, "0020.1003.", ":PHC"},
        {OctalToDisplayCode, "0020.1", ":PA"},
        {OctalToDisplayCode, "0102.0304.0506.0710.1112.", "ABCDEFGHIJ"},
        {OctalToDisplayCode, "0123.4", "ASD"},
        {OctalToDisplayCode, "777", ";G"},
        {OctalToDisplayCode, "7", ""},
        {OctalToDisplayCode, "", ""},
        {OctalToDisplayCode, "18.7", "G"}, // '8' is no octal digit: stepped over
        {HexToASCII, "4", ""},
    };
    for (const auto &[walk, text, expected] : cases)
        EXPECT_EQ(walk(text), expected) << text;
}

TEST(CharacterTables, EveryEntry)
{
    // The printable ranges of code page 037 as this program shows them;
    // every other byte shows '.'.
    const std::pair<int, const char *> ebcdic[] = {
        {0x40, " "},          {0x4B, ".<(+|&"},    {0x5A, "!$*);^-/"},  {0x6A, "|,%_>?"},     {0x7A, ":#@'=\""},
        {0x81, "abcdefghi"},  {0x91, "jklmnopqr"}, {0xA1, "~stuvwxyz"}, {0xB9, "`"},          {0xC0, "{ABCDEFGHI"},
        {0xD0, "}JKLMNOPQR"}, {0xE0, "\\"},        {0xE2, "STUVWXYZ"},  {0xF0, "0123456789"},
    };
    // Every byte starts as '.', then each printable run is written from its first code; the table
    // must hold exactly 256 characters and end in a NUL.
    std::string expected(256, '.');
    for (const auto &[first, text] : ebcdic)
        expected.replace(static_cast<size_t>(first), std::strlen(text), text);
    EXPECT_EQ(std::string(EBCDICTable, 256), expected);
    EXPECT_EQ(EBCDICTable[256], '\0');

    EXPECT_EQ(std::string(DisplayCodeTable),
              std::string(":ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-*/()$= ,.#[]%\"_!&'?<>@\\^;"));
    // The indexes are octal literals, as display codes are written: 033 is '0', 055 the space and
    // 077 ';'.
    const std::pair<int, char> codes[] = {{000, ':'}, {001, 'A'}, {032, 'Z'},  {033, '0'}, {044, '9'},
                                          {045, '+'}, {054, '='}, {055, ' '},  {063, '%'}, {064, '"'},
                                          {065, '_'}, {074, '@'}, {075, '\\'}, {076, '^'}, {077, ';'}};
    for (const auto &[code, c] : codes)
        EXPECT_EQ(DisplayCodeTable[code], c) << code;
}

TEST(IntToOctal, Values)
{
    // The largest uint32_t needs 11 octal digits, the widest text IntToOctal gives.
    const std::pair<uint32_t, const char *> cases[] = {{0, "0"},     {7, "7"},           {8, "10"},
                                                       {511, "777"}, {139810, "421042"}, {4294967295u, "37777777777"}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(IntToOctal(value), text);
}

TEST(ZlibConvert, InflatesUpToDstLen)
{
    // The first 11 bytes form a complete zlib stream for "abc"; the two 0xEE bytes after it are
    // extra.
    const Bytes abc = {0x78, 0x9C, 0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D, 0x01, 0x27, 0xEE, 0xEE};
    unsigned char dst[4096];
    uint32_t dstLen = 4096;
    // dstLen goes in as the capacity and comes back as the count of bytes written.
    EXPECT_TRUE(ZlibConvert(abc.data(), 11, dst, dstLen, false));
    EXPECT_EQ(dstLen, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(dst), 3), "abc");
    dstLen = 4096; // bytes after the stream's end are ignored
    ZlibConvert(abc.data(), static_cast<uint32_t>(abc.size()), dst, dstLen, false);
    EXPECT_EQ(dstLen, 3u);

    const Bytes data = Counting(10000, 3);
    const Bytes packed = ZlibCompress(data);
    dstLen = 4096;
    ZlibConvert(packed.data(), static_cast<uint32_t>(packed.size()), dst, dstLen, false);
    // Output stops at the capacity without an error: 10000 bytes inflate to 4096, the first 4096
    // of the data.
    EXPECT_EQ(dstLen, 4096u);
    EXPECT_TRUE(std::equal(dst, dst + 4096, data.begin()));

    // A capacity of zero still succeeds and writes nothing.
    dstLen = 0;
    EXPECT_TRUE(ZlibConvert(packed.data(), static_cast<uint32_t>(packed.size()), dst, dstLen, false));
    EXPECT_EQ(dstLen, 0u);

    // The compressing direction round-trips.
    unsigned char round[256];
    uint32_t roundLen = sizeof round;
    // The last argument true compresses instead; roundLen comes back as the compressed size, which
    // the next call inflates.
    ZlibConvert(reinterpret_cast<const unsigned char *>("abcabcabc"), 9, round, roundLen, true);
    dstLen = 4096;
    ZlibConvert(round, roundLen, dst, dstLen, false);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(dst), dstLen), "abcabcabc");
}

TEST(ZlibConvert, FailuresCarryZlibTexts)
{
    const Bytes packed = ZlibCompress(Counting(1000));
    Bytes corrupt = packed;
    corrupt[5] ^= 0xFF;
    corrupt[6] ^= 0xFF;
    // Empty and truncated input give a buffer error; a gzip wrapper, text without a zlib header
    // and flipped bytes give a data error.
    const std::pair<Bytes, const char *> cases[] = {
        {{}, "buffer error"},
        {Bytes(packed.begin(), packed.begin() + 8), "buffer error"},
        {GzipCompress(Counting(100)), "data error"},
        {Text("plain text, no header"), "data error"},
        {corrupt, "data error"},
        {ZlibWithDictionary(Counting(100)), "need dictionary"},
    };
    for (const auto &[src, text] : cases) {
        unsigned char dst[4096];
        uint32_t dstLen = 4096;
        EXPECT_EQ(Message([&] { ZlibConvert(src.data(), static_cast<uint32_t>(src.size()), dst, dstLen, false); }),
                  text);
        EXPECT_EQ(dstLen, 4096u) << "DstLen must stay as it was";
    }
}

TEST(Bzip2Convert, BoundedLikeZlibAndFailures)
{
    const Bytes data = Counting(10000, 9);
    const Bytes packed = Bzip2Compress(data);
    unsigned char dst[4096];
    uint32_t dstLen = 4096;
    Bzip2Convert(packed.data(), static_cast<uint32_t>(packed.size()), dst, dstLen);
    EXPECT_EQ(dstLen, 4096u);
    EXPECT_TRUE(std::equal(dst, dst + 4096, data.begin()));

    // "hello" fits in the capacity, so dstLen comes back as 5.
    const Bytes small = Bzip2Compress(Text("hello"));
    dstLen = 4096;
    Bzip2Convert(small.data(), static_cast<uint32_t>(small.size()), dst, dstLen);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(dst), dstLen), "hello");

    Bytes corrupt = Bzip2Compress(Counting(1000));
    for (size_t i = 20; i < 40; ++i)
        corrupt[i] ^= 0x5A;
    // Dropping the last 8 bytes or passing nothing gives a buffer error; bytes that are not bzip2
    // or have been flipped give a data error, as with ZLib.
    const std::pair<Bytes, const char *> cases[] = {
        {Bytes(small.begin(), small.end() - 8), "buffer error"},
        {{}, "buffer error"},
        {Text("not bzip2 data"), "data error"},
        {corrupt, "data error"},
    };
    for (const auto &[src, text] : cases) {
        dstLen = 4096;
        EXPECT_EQ(Message([&] { Bzip2Convert(src.data(), static_cast<uint32_t>(src.size()), dst, dstLen); }), text);
        EXPECT_EQ(dstLen, 4096u);
    }
}
