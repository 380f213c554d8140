/*
 * Tests the endian helpers, TapeFile's reads, seeks and open errors, and the errno texts of
 * InOutErrorText. Each TapeFile test writes a Counting image, so the byte at any offset is that
 * offset modulo 256 and a read can be checked against its position.
 */
#include "TapeFile.h"
#include "EndianUtils.h"
#include "TapeImageBuilder.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tapeimage;

TEST(EndianUtils, WordsAsReadFromAnImageComeOutInHostOrder)
{
    // This host is little-endian: words come back as read, and the swaps
    // are what a big-endian host would apply.
    EXPECT_FALSE(IsBigEndian());
    struct Case {
        unsigned char bytes[4]; // as they stand in the image
        uint16_t first16;       // LEToHost16 of the first two bytes
        uint32_t all32;         // LEToHost32 of all four
        uint16_t swapped16;     // Swap16 of the first two bytes read as they stand
        uint32_t swapped32;     // Swap32 of all four read as they stand
    };
    const Case cases[] = {
        {{0x50, 0x00, 0x00, 0x00}, 80, 80, 0x5000, 0x50000000u},
        {{0x00, 0x80, 0x00, 0x00}, 32768, 32768, 0x0080, 0x00800000u},
        {{0x78, 0x56, 0x34, 0x12}, 0x5678, 0x12345678u, 0x7856, 0x78563412u},
        {{0xFE, 0xFF, 0xFF, 0xFF}, 0xFFFE, 0xFFFFFFFEu, 0xFEFF, 0xFEFFFFFFu},
        {{0x23, 0x01, 0x00, 0xE0}, 0x0123, 0xE0000123u, 0x2301, 0x230100E0u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.all32));
        uint16_t half;
        uint32_t word;
        // memcpy takes the bytes in image order, as a read from the file would, without alignment
        // concerns.
        std::memcpy(&half, c.bytes, sizeof half);
        std::memcpy(&word, c.bytes, sizeof word);
        EXPECT_EQ(LEToHost16(half), c.first16);
        EXPECT_EQ(LEToHost32(word), c.all32);
        // Swap16 and Swap32 reverse the byte order, so 0x12345678 becomes 0x78563412, and swapping
        // twice gives the value back.
        EXPECT_EQ(Swap16(c.first16), c.swapped16);
        EXPECT_EQ(Swap32(c.all32), c.swapped32);
        EXPECT_EQ(Swap16(Swap16(half)), half);
        EXPECT_EQ(Swap32(Swap32(word)), word);
    }
}

TEST(TapeFile, ReadsExactlyAndFailsPastTheEnd)
{
    TempDir dir;
    WriteFile(dir.File("f"), Counting(1000));
    TapeFile file;
    file.Open(dir.File("f"));
    EXPECT_EQ(file.Size(), 1000);
    unsigned char buffer[8];
    // 996 + 4 ends exactly at 1000, so the read succeeds and leaves the file at its end; from 998
    // the same read would need two bytes more.
    file.Seek(996);
    file.Read(buffer, 4);
    EXPECT_EQ(buffer[3], static_cast<unsigned char>(999 & 0xFF));
    EXPECT_TRUE(file.Eof());
    file.Seek(998);
    try {
        file.Read(buffer, 4);
        FAIL() << "no error for a short read";
    } catch (const EInOutError &error) {
        // The scan tests show this same text as an error line.
        EXPECT_STREQ(error.what(), "Read past end of file");
    }
    // A seek beyond the end succeeds; the read after it fails.
    file.Seek(5000);
    // Seek only moves the position; a position past the end is reported as it is and counts as
    // Eof.
    EXPECT_EQ(file.Position(), 5000);
    EXPECT_TRUE(file.Eof());
    EXPECT_THROW(file.Read(buffer, 1), EInOutError);
    // A large read goes around the window and still checks its length.
    std::vector<unsigned char> big(TapeFile::WindowSize);
    file.Seek(0);
    EXPECT_THROW(file.Read(big.data(), big.size()), EInOutError);
}

TEST(TapeFile, WindowServesManySmallReadsAcrossItsEdge)
{
    TempDir dir;
    const size_t size = TapeFile::WindowSize * 2 + 123;
    WriteFile(dir.File("f"), Counting(size));
    TapeFile file;
    file.Open(dir.File("f"));
    unsigned char buffer[7];
    // Reads of 7 bytes at every multiple of 7 tile the file, so each window edge falls inside or
    // at the start of some read.
    for (size_t at = 0; at + 7 <= size; at += 7) {
        file.Seek(static_cast<int64_t>(at));
        file.Read(buffer, 7);
        ASSERT_EQ(buffer[0], static_cast<unsigned char>(at)) << at;
        ASSERT_EQ(buffer[6], static_cast<unsigned char>(at + 6)) << at;
    }
}

TEST(TapeFile, OpenErrorsUseTheFileErrorTexts)
{
    TempDir dir;
    TapeFile file;
    try {
        file.Open(dir.File("missing"));
        FAIL();
    } catch (const EInOutError &error) {
        EXPECT_STREQ(error.what(), "File not found");
    }
    try {
        file.Open(dir.Path());
        FAIL();
    } catch (const EInOutError &error) {
        EXPECT_STREQ(error.what(), "Access denied");
    }
    // Neither failed Open leaves the file open.
    EXPECT_FALSE(file.IsOpen());
}

TEST(InOutErrorText, MapsEveryListedCondition)
{
    const std::pair<int, const char *> cases[] = {
        {ENOENT, "File not found"},
        {EACCES, "Access denied"},
        {ENOTDIR, "Access denied"},
        {EISDIR, "Access denied"},
        {EROFS, "Access denied"},
        {EBUSY, "Access denied"},
        {EEXIST, "Access denied"},
        {ENAMETOOLONG, "Invalid filename"},
        {EMFILE, "Too many open files"},
        {ENFILE, "Too many open files"},
        {EBADF, "Invalid file handle"},
        {ENXIO, "Invalid file handle"},
        {EINTR, "Disk Full"},
        {EIO, "Disk Full"},
        {EAGAIN, "Disk Full"},
        {ENOSPC, "Disk Full"},
        {EPIPE, "Disk Full"},
        {ENOMEM, "Out of memory"},
        {ELOOP, "Unknown Run-Time error : 040"},
        {1234, "Unknown Run-Time error : 1234"},
        {E2BIG, "Unknown Run-Time error : 007"},
    };
    // Listed codes share texts by group; any other code prints its number padded with zeros to
    // three digits, as the 007 and 040 texts show, while 1234 is printed whole.
    for (const auto &[error, text] : cases)
        EXPECT_EQ(InOutErrorText(error), text) << error;
}
