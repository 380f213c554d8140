// Inputs a user can hand the open command that are no honest tape image:
// images cut anywhere, special files, and a huge image of zeros.

#include "DumpBuilder.h"
#include "MemoryLimitScope.h"
#include "TapeImageBuilder.h"
#include "TapeScan.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace tapeimage;

namespace {

std::vector<std::string> ScanLines(TTapeState &state, const std::string &path)
{
    state.Lines.Clear(); // as the window empties its list before an open
    TScanHooks hooks;
    OpenAndScanImage(state, path, hooks);
    std::vector<std::string> lines;
    for (int32_t i = 0; i < state.Lines.Count(); ++i)
        lines.push_back(state.Lines.Line(i));
    return lines;
}

bool IsError(const std::string &line)
{
    return line.rfind("Error: ", 0) == 0;
}

} // namespace

TEST(HostileInput, EveryTruncationPointGivesLinesThenAtMostOneError)
{
    const std::pair<const char *, Bytes> images[] = {
        {"AWS", Builder()
                    .AwsTapeMark()
                    .AwsFull(Counting(20))
                    .AwsBlock(0xA1, ZlibCompress(Counting(300)))
                    .AwsBlock(0x80, Counting(9))
                    .AwsBlock(0x20, Counting(7))
                    .AwsTapeMark()
                    .AwsBlock(0xE0, {})
                    .Image()},
        {"SIMH", Builder()
                     .SimhRecord(Counting(13), true)
                     .SimhTapeMark()
                     .SimhWord(0xFFFFFFFE)
                     .SimhRecord(Counting(8))
                     .SimhWord(0x80000050)
                     .SimhRecord(Counting(5), true)
                     .SimhWord(0xFFFFFFFF)
                     .Image()},
    };
    TempDir dir;
    const std::string path = dir.File("cut.tap");
    TTapeState state;
    for (const auto &[name, image] : images) {
        WriteFile(path, image);
        const std::vector<std::string> full = ScanLines(state, path);
        const int32_t fullType = state.TapeType;
        ASSERT_NE(fullType, TapeTypeNone) << name;
        ASSERT_FALSE(IsError(full.back())) << name;
        std::vector<int64_t> offsets;
        for (int32_t i = 0; i < state.IndexCount; ++i)
            offsets.push_back(int64_t{state.TapeIndex[static_cast<size_t>(i)].Offset});

        for (size_t cut = 0; cut < image.size(); ++cut) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
            WriteFile(path, Builder().Raw(image).Cut(cut).Image());
            const std::vector<std::string> lines = ScanLines(state, path);
            for (size_t i = 0; i + 1 < lines.size(); ++i)
                ASSERT_FALSE(IsError(lines[i])) << i;
            if (state.TapeType != fullType) {
                // Too little is left to recognise (or it reads as the other
                // container); only the error rule holds.
                continue;
            }
            // What is still there reads as before: a prefix of the full list.
            const size_t entries = lines.size() - (!lines.empty() && IsError(lines.back()) ? 1 : 0);
            ASSERT_LE(entries, full.size());
            for (size_t i = 0; i < entries; ++i)
                ASSERT_EQ(lines[i], full[i]) << i;
            if (entries < lines.size()) {
                EXPECT_EQ(lines.back(), "Error: Read past end of file");
            }
            ASSERT_LE(static_cast<size_t>(state.IndexCount), entries);
            for (int32_t i = 0; i < state.IndexCount; ++i)
                ASSERT_EQ(state.Lines.Object(i), offsets[static_cast<size_t>(i)]) << i;
        }
    }
}

TEST(HostileInput, SpecialFilesNeitherHangNorSpoilTheNextOpen)
{
    TempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string loop = dir.File("loop");
    ASSERT_EQ(::symlink(dir.File("loop2").c_str(), loop.c_str()), 0);
    ASSERT_EQ(::symlink(loop.c_str(), dir.File("loop2").c_str()), 0);
    const std::string image = dir.File("image.tap");
    Builder().SimhRecord(Counting(80)).SimhTapeMark().WriteTo(image);
    const std::vector<std::string> imageLines = {" B.....0 F...1 R.....1 L.80", "-------TAPE MARK-------"};

    TTapeState state;
    // A freeze would end the test run here rather than at the ctest timeout.
    ::alarm(60);
    for (const char *special : {"/dev/zero", "/dev/null"}) {
        const std::vector<std::string> lines = ScanLines(state, special);
        EXPECT_LE(lines.size(), 1u) << special;
        if (!lines.empty()) {
            EXPECT_TRUE(IsError(lines[0])) << special;
        }
        EXPECT_EQ(ScanLines(state, image), imageLines) << special;
    }
    {
        // A FIFO without a writer, and one whose writer never writes.
        std::vector<std::string> lines = ScanLines(state, fifo);
        EXPECT_LE(lines.size(), 1u);
        if (!lines.empty()) {
            EXPECT_TRUE(IsError(lines[0]));
        }
        const int writer = ::open(fifo.c_str(), O_RDWR);
        ASSERT_GE(writer, 0);
        lines = ScanLines(state, fifo);
        ::close(writer);
        EXPECT_LE(lines.size(), 1u);
        if (!lines.empty()) {
            EXPECT_TRUE(IsError(lines[0]));
        }
        EXPECT_EQ(ScanLines(state, image), imageLines);
    }
    EXPECT_EQ(ScanLines(state, loop), std::vector<std::string>{"Error: Unknown Run-Time error : 040"});
    EXPECT_FALSE(state.FileIsOpen);
    EXPECT_EQ(ScanLines(state, image), imageLines);
    ::alarm(0);
}

TEST(HostileInput, SixGiBOfZerosEndsWithOutOfMemoryUnderAnyLimit)
{
    // Zeros read as AWS: every 6 bytes an empty Middle block, about a billion
    // in all. The file is sparse, so it costs no disk. Several limits, so that
    // either the index or the line store is the one that runs out first.
    TempDir dir;
    const std::string path = dir.File("zeros.aws");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, int64_t(6) << 30), 0);
    ::close(fd);

    MemoryLimitScope restore;
    for (const size_t megabytes : {4, 5, 6, 7, 8, 10, 12, 16}) {
        SCOPED_TRACE(std::to_string(megabytes) + " MiB");
        TTapeState state;
        memory_guard::SetLimit(memory_guard::InUse() + (megabytes << 20));
        state.Lines.Clear();
        TScanHooks hooks;
        OpenAndScanImage(state, path, hooks);
        const int32_t count = state.Lines.Count();
        ASSERT_GE(count, 100000); // past the first index growth
        EXPECT_EQ(state.Lines.Line(count - 1), "Error: Out of memory");
        EXPECT_EQ(state.IndexCount, count - 1);
        EXPECT_EQ(state.Lines.Line(0), " B.....0 F...1 R.....1 Middle(0)");
        EXPECT_EQ(state.Lines.Line(count - 2),
                  " B." + std::to_string(count - 2) + " F...1 R." + std::to_string(count - 1) + " Middle(0)");
    }
}

TEST(HostileInput, ImageThatShrinksBetweenScanAndDump)
{
    TempDir dir;
    const std::string path = dir.File("shrinks.tap");
    Builder().SimhRecord(Counting(80)).SimhRecord(Counting(200)).WriteTo(path);
    TTapeState state;
    ASSERT_EQ(ScanLines(state, path).size(), 2u);
    ASSERT_EQ(::truncate(path.c_str(), 100), 0); // the second record is cut after the scan

    std::vector<unsigned char> record(RecordBufferSize), decompressed(DecompressBufferSize);
    TTextLines lines;
    TViewFlags flags;
    ASSERT_TRUE(ViewDefaults(TapeTypeSIMH, flags));
    EXPECT_EQ(BuildDump(state, 0, flags, record.data(), decompressed.data(), lines), TDumpOutcome::Done);
    try {
        BuildDump(state, 1, flags, record.data(), decompressed.data(), lines);
        FAIL() << "the cut record was dumped";
    } catch (const EInOutError &error) {
        EXPECT_STREQ(error.what(), "Read past end of file");
    }
    EXPECT_EQ(lines.Count(), 8); // the block information stays
    EXPECT_EQ(state.IndexCount, 2);
}
