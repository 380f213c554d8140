/*
 * Tests the scan that lists and indexes tape images. It covers AppendDotted's number format, the
 * lines and TTapeIndex entries for AWS and SIMH images, and how errors, short files and markers
 * shape the scan. It also covers OpenAndScanImage's index growth, progress hook, memory limit,
 * offsets past 4 GiB, skipping of data and images that grow during the scan. Most tests build an
 * image with Builder, scan it through ScannedImage and compare the results with values worked out
 * from the image's layout.
 */
#include "MemoryLimitScope.h"
#include "ScanHelpers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tapeimage;

TEST(AppendDotted, FillsOnTheLeftAndNeverCuts)
{
    // Dots fill up to the width on the left, and a longer number stays whole: 123456 at width 5
    // keeps all six digits, -5 at width 3 gets one dot, and width 0 adds none.
    const std::tuple<int64_t, int, const char *> cases[] = {
        {0, 5, "....0"}, {1, 3, "..1"}, {123456, 5, "123456"}, {1234, 3, "1234"}, {-5, 3, ".-5"}, {80, 0, "80"},
    };
    for (const auto &[value, width, text] : cases) {
        std::string out;
        AppendDotted(out, value, width);
        EXPECT_EQ(out, text);
    }
}

TEST(ScanTapeEntry, SimhExampleLinesAndIndex)
{
    const Bytes image = Builder()
                            .SimhRecord(Counting(80))
                            .SimhRecord(Counting(80))
                            .SimhTapeMark()
                            .SimhWord(0xFFFFFFFE)
                            .SimhRecord(Counting(100))
                            .SimhTapeMark()
                            .SimhTapeMark()
                            .SimhWord(0xFFFFFFFF)
                            .Image();
    ScannedImage scan(image);
    EXPECT_EQ(scan.state->TapeType, TapeTypeSIMH);
    const std::vector<std::string> expected = {
        " B.....0 F...1 R.....1 L.80", " B.....1 F...1 R.....2 L.80",  "-------TAPE MARK-------",
        "-------GAP ERASE-------",     " B.....4 F...2 R.....1 L.100", "-------TAPE MARK-------",
        "-------TAPE MARK-------",     "-----END OF MEDIUM-----",
    };
    EXPECT_EQ(scan.Lines(), expected);
    ASSERT_EQ(scan.state->IndexCount, 8);
    // The tape mark at entry 2 stays in file 1 and the next entry opens file 2; records count from
    // 1 within a file, while marks, gaps and end of medium get record 0.
    const int32_t files[] = {1, 1, 1, 2, 2, 2, 3, 4};
    const int32_t records[] = {1, 2, 0, 0, 1, 0, 0, 0};
    // Each record takes 4 + data + 4 bytes, so the 80-byte records sit at 0 and 88; a tape mark or
    // marker word takes 4 bytes, giving 176 and 180; the 100-byte record at 184 takes 108, giving
    // 292, 296 and 300.
    const int64_t offsets[] = {0, 88, 176, 180, 184, 292, 296, 300};
    for (int i = 0; i < 8; ++i) {
        const TTapeIndex &e = scan.Entry(i);
        EXPECT_EQ(e.FileNo, files[i]) << i;
        EXPECT_EQ(e.RecordNo, records[i]) << i;
        EXPECT_EQ(int64_t{e.Offset}, offsets[i]) << i;
        EXPECT_EQ(scan.state->Lines.Object(i), offsets[i]) << i;
        EXPECT_EQ(e.ItemId, i);
        EXPECT_EQ(e.RootRecord, i);
    }
    EXPECT_TRUE(scan.Entry(2).TapeMark);
    EXPECT_TRUE(scan.Entry(3).Marker);
    EXPECT_TRUE(scan.Entry(7).EndOfMedium);
    EXPECT_FALSE(scan.Entry(4).Marker || scan.Entry(4).TapeMark || scan.Entry(4).EndOfMedium);
}

TEST(ScanTapeEntry, AwsExampleLinesAndOffsets)
{
    // The expected lines show the first flag byte picking the kind: 0x80 Start, 0x00 Middle, 0x20
    // End and 0xA0 Full.
    const Bytes image = Builder()
                            .AwsBlock(0x80, Counting(65535))
                            .AwsBlock(0x00, Counting(65535))
                            .AwsBlock(0x20, Counting(100))
                            .AwsTapeMark()
                            .AwsFull(Counting(80))
                            .Image();
    ScannedImage scan(image);
    EXPECT_EQ(scan.state->TapeType, TapeTypeAWS);
    const std::vector<std::string> expected = {
        " B.....0 F...1 R.....1 Start(65535)", " B.....1 F...1 R.....2 Middle(65535)",
        " B.....2 F...1 R.....3 End(100)",     "-------TAPE MARK-------",
        " B.....4 F...2 R.....1 Full(80)",
    };
    EXPECT_EQ(scan.Lines(), expected);
    // AWS headers are 6 bytes: each large block adds 65535 + 6 = 65541, the 100-byte end block
    // brings 131082 to 131188, and the tape mark without data adds 6 more.
    const int64_t offsets[] = {0, 65541, 131082, 131188, 131194};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(int64_t{scan.Entry(i).Offset}, offsets[i]);
}

TEST(ScanTapeEntry, AwsFlagsAndKinds)
{
    const Bytes image = Builder()
                            .AwsFull(Counting(4))
                            .AwsBlock(0x83, Counting(32768)) // Start, BZip and ZLib
                            .AwsBlock(0xA4, Counting(3))     // bit $04 means nothing
                            .AwsBlock(0xAC, Counting(3), 0, 77)
                            .AwsBlock(0x43, Counting(9)) // tape mark with data and compression bits
                            .AwsBlock(0xE1, Counting(2)) // EndVol
                            .AwsFull(Counting(1))
                            .Image();
    ScannedImage scan(image);
    const std::vector<std::string> expected = {
        " B.....0 F...1 R.....1 Full(4)", " B.....1 F...1 R.....2 Start-BZip-ZLib(32768)",
        " B.....2 F...1 R.....3 Full(3)", " B.....3 F...1 R.....4 Full(3)",
        "-------TAPE MARK-------",        "EndVol",
        " B.....6 F...2 R.....1 Full(1)",
    };
    // 0xAC with PrevLen 77 is still listed as Full, so a PrevLen that does not chain does not stop
    // the scan; 0x43 lists as a tape mark whose other bits set no compression flags.
    EXPECT_EQ(scan.Lines(), expected);
    EXPECT_TRUE(scan.Entry(1).Compressed && scan.Entry(1).BZip && scan.Entry(1).ZLib);
    EXPECT_FALSE(scan.Entry(4).Compressed || scan.Entry(4).ZLib);
    EXPECT_TRUE(scan.Entry(5).EndOfMedium);
    EXPECT_EQ(scan.Entry(5).FileNo, 2);
    // The scan steps over the EndVol block's two data bytes: 6 + 2 = 8.
    EXPECT_EQ(int64_t{scan.Entry(6).Offset}, scan.Entry(5).Offset + 8);
}

TEST(ScanTapeEntry, BlockErrorStopsTheScan)
{
    Builder image;
    // The first block ends at 4090 + 6 = 4096 = 0x1000, where a header with first flag 0x10
    // stands; that offset and flag appear in the expected error line.
    image.AwsFull(Counting(4090)).AwsHeader(0, 4090, 0x10, 0x00).AwsFull(Counting(3));
    ScannedImage scan(image.Image());
    const std::vector<std::string> expected = {
        " B.....0 F...1 R.....1 Full(4090)",
        "Error: Block Error: Tape Position 0x00001000 (dec)4096 Flag[0]: $10 Flag[1]: $00",
    };
    EXPECT_EQ(scan.Lines(), expected);
    // Only the good block is indexed, and the file stands right after the 6-byte bad header.
    EXPECT_EQ(scan.state->IndexCount, 1);
    EXPECT_EQ(scan.state->File.Position(), 4096 + 6);
}

TEST(ScanTapeEntry, SimhMarkersPadBytesAndMismatchedTrailers)
{
    const Bytes image = Builder()
                            .SimhRecord(Counting(81), true)
                            .SimhWord(0x80000050)
                            .SimhRecord(Counting(2))
                            .SimhWord(0xE0000123)
                            .SimhWord(0xFFFFFFFF)
                            .SimhRecordNoTrailer(Counting(4))
                            .Le32(99) // a trailer that matches neither way
                            .SimhRecord(Counting(3))
                            .Image();
    ScannedImage scan(image);
    // The 81 bytes plus a pad take 90 bytes; each metadata word is shown as its value 0x50 or
    // 0x123, and after each marker the record count starts again at 1.
    const std::vector<std::string> expected = {
        " B.....0 F...1 R.....1 L.81", "(Metadata) 0x000050",     " B.....2 F...1 R.....1 L.2",
        "(Metadata) 0x000123",         "-----END OF MEDIUM-----", " B.....5 F...1 R.....1 L.4",
        " B.....6 F...1 R.....2 L.3",
    };
    EXPECT_EQ(scan.Lines(), expected);
    // The record with trailer 99 is still listed as L.4 and the scan reads on, and all seven
    // items, markers included, are indexed.
    EXPECT_EQ(scan.state->IndexCount, 7);
}

TEST(ScanTapeEntry, ShortReadsEndWithOneErrorLine)
{
    struct Case {
        const char *name;
        Bytes image;
        std::vector<std::string> lines;
        int32_t count;
    };
    const Bytes simh = Builder().SimhRecord(Counting(80)).SimhRecord(Counting(80)).Image();
    const Bytes aws = Builder().AwsFull(Counting(80)).AwsFull(Counting(80)).AwsFull(Counting(80)).Image();
    // When a SIMH record's own bytes are cut, its line is written but its entry is not counted,
    // giving two record lines and a count of 1. A stray partial word or header after whole items
    // adds only the error line. An AWS block whose data is cut is indexed with no error, since its
    // data is not read.
    const Case cases[] = {
        {"SIMH trailer cut",
         Builder().Raw(simh).DropLast(2).Image(),
         {" B.....0 F...1 R.....1 L.80", " B.....1 F...1 R.....2 L.80", "Error: Read past end of file"},
         1},
        {"SIMH data cut",
         Builder().Raw(simh).DropLast(40).Image(),
         {" B.....0 F...1 R.....1 L.80", " B.....1 F...1 R.....2 L.80", "Error: Read past end of file"},
         1},
        {"SIMH word cut",
         Builder().Raw(simh).Raw({1, 0}).Image(),
         {" B.....0 F...1 R.....1 L.80", " B.....1 F...1 R.....2 L.80", "Error: Read past end of file"},
         2},
        {"AWS data cut",
         Builder().Raw(aws).DropLast(30).Image(),
         {" B.....0 F...1 R.....1 Full(80)", " B.....1 F...1 R.....2 Full(80)", " B.....2 F...1 R.....3 Full(80)"},
         3},
        {"AWS header cut",
         Builder().Raw(aws).Raw({0, 0, 0}).Image(),
         {" B.....0 F...1 R.....1 Full(80)", " B.....1 F...1 R.....2 Full(80)", " B.....2 F...1 R.....3 Full(80)",
          "Error: Read past end of file"},
         3},
    };
    for (const auto &c : cases) {
        ScannedImage scan(c.image);
        EXPECT_EQ(scan.Lines(), c.lines) << c.name;
        EXPECT_EQ(scan.state->IndexCount, c.count) << c.name;
    }
}

TEST(OpenAndScanImage, UnrecognisedAndUnopenableFiles)
{
    ScannedImage scan(Bytes{});
    // An empty file opens but matches neither format, and the file stays open.
    EXPECT_EQ(scan.Lines(), std::vector<std::string>{"Error: AWS Headers do not match - try next"});
    EXPECT_EQ(scan.state->TapeType, TapeTypeNone);
    EXPECT_TRUE(scan.state->FileIsOpen);

    TTapeState state;
    TScanHooks hooks;
    // A missing file leaves the state closed, with the error text as its first line.
    OpenAndScanImage(state, scan.dir.File("missing"), hooks);
    EXPECT_EQ(state.Lines.Line(0), "Error: File not found");
    EXPECT_FALSE(state.FileIsOpen);
}

TEST(OpenAndScanImage, RescanReusesTheIndexAndClearsFlags)
{
    ScannedImage scan(Builder().AwsTapeMark().AwsBlock(0xE0, {}).AwsBlock(0xA3, Counting(4)).Image());
    ASSERT_EQ(scan.state->IndexCount, 3);
    tapeimage::WriteFile(scan.path,
                         Builder().SimhRecord(Counting(4)).SimhRecord(Counting(4)).SimhRecord(Counting(4)).Image());
    scan.state->Lines.Clear();
    scan.Rescan();
    // The three slots from the AWS scan are reused with every flag from that scan cleared, and
    // their records are counted 1 to 3.
    ASSERT_EQ(scan.state->IndexCount, 3);
    for (int i = 0; i < 3; ++i) {
        const TTapeIndex &e = scan.Entry(i);
        EXPECT_FALSE(e.TapeMark || e.EndOfMedium || e.Compressed || e.BZip || e.ZLib || e.Marker) << i;
        EXPECT_EQ(e.RecordNo, i + 1);
    }
}

TEST(OpenAndScanImage, IndexLengthsFollowTheGrowthRule)
{
    // The index starts at 100,000 slots and grows by 99,999 once the count reaches the length:
    // 99,999 entries fit in 100,000, 100,000 entries give 199,999, and 199,999 give 299,998.
    const std::pair<int, size_t> cases[] = {{99999, 100000}, {100000, 199999}, {199998, 199999}, {199999, 299998}};
    TempDir dir;
    TTapeState state;
    for (const auto &[entries, length] : cases) {
        Builder image;
        for (int i = 0; i < entries; ++i)
            image.SimhTapeMark();
        image.Cut(0).Le32(4).Le32(0x01020304).Le32(4); // one record first keeps it SIMH
        for (int i = 1; i < entries; ++i)
            image.SimhTapeMark();
        image.WriteTo(dir.File("t"));
        state.Lines.Clear();
        TScanHooks hooks;
        OpenAndScanImage(state, dir.File("t"), hooks);
        EXPECT_EQ(state.IndexCount, entries);
        EXPECT_EQ(state.TapeIndex.Length(), length) << entries;
        EXPECT_EQ(state.Lines.Count(), entries);
    }
    // Opening again sets the length back; elements beyond the count survive.
    Builder small;
    small.SimhRecord(Counting(4));
    small.WriteTo(dir.File("t"));
    state.Lines.Clear();
    TScanHooks hooks;
    OpenAndScanImage(state, dir.File("t"), hooks);
    // A new open sets the length back to 100,000 but leaves slot 5 as the previous scan's tape
    // mark.
    EXPECT_EQ(state.TapeIndex.Length(), 100000u);
    EXPECT_EQ(state.TapeIndex[5].ItemId, 5);
    EXPECT_TRUE(state.TapeIndex[5].TapeMark);
}

TEST(OpenAndScanImage, ProgressEveryTwoHundredTurns)
{
    struct Counter : TScanHooks {
        int progress = 0;
        bool recognised = false;
        TViewFlags flags;
        void Recognised(const TViewFlags &f) override
        {
            recognised = true;
            flags = f;
        }
        void Progress() override { ++progress; }
    } hooks;
    TempDir dir;
    Builder image;
    image.AwsFull(Counting(4));
    for (int i = 0; i < 999; ++i)
        image.AwsTapeMark();
    image.WriteTo(dir.File("t"));
    TTapeState state;
    OpenAndScanImage(state, dir.File("t"), hooks);
    // One block and 999 tape marks make 1000 entries, and Progress runs once per 200 of them: 1000
    // / 200 = 5.
    EXPECT_EQ(hooks.progress, 5);
    EXPECT_TRUE(hooks.recognised);
    TViewFlags aws;
    aws.ShowHex = aws.ShowEBCDIC = aws.ShowASCII = true;
    // An AWS image turns on hex, EBCDIC and ASCII and leaves the other flags at their defaults.
    EXPECT_EQ(hooks.flags, aws);
}

TEST(OpenAndScanImage, MemoryLimitEndsTheScanWithOutOfMemory)
{
    TempDir dir;
    Builder image;
    image.AwsFull(Counting(4));
    for (int i = 0; i < 300000; ++i)
        image.AwsTapeMark();
    image.WriteTo(dir.File("t"));
    // restore is declared outside the inner braces, so the limit is restored even when an
    // assertion returns early, and only after the state inside the braces is gone.
    MemoryLimitScope restore;
    memory_guard::SetLimit(memory_guard::InUse() + (8u << 20)); // room for about 200,000 entries
    {
        TTapeState state;
        TScanHooks hooks;
        OpenAndScanImage(state, dir.File("t"), hooks);
        ASSERT_GT(state.Lines.Count(), 1);
        EXPECT_EQ(state.Lines.Line(state.Lines.Count() - 1), "Error: Out of memory");
        EXPECT_LT(state.IndexCount, 300001);
    }
}

TEST(OpenAndScanImage, EntriesBeyondFourGiB)
{
    // A sparse SIMH image: records of the largest length, whose data are holes,
    // carry the position past 4 GiB; an 80-byte record follows.
    TempDir dir;
    const std::string path = dir.File("big.tap");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const uint32_t big = 0xFFFFFF;
    // Each record is 8 + 16,777,215 = 16,777,223 bytes, and 260 of them reach 4,362,077,980, past
    // 4,294,967,296.
    const int records = 260; // 260 x (16 MiB + 8) passes 4 GiB
    int64_t at = 0;
    for (int i = 0; i < records; ++i) {
        // The length words go out in host order, which matches the image's little-endian words on
        // a little-endian host; the data between them are never written and stay holes.
        ASSERT_EQ(::pwrite(fd, &big, 4, at), 4);
        ASSERT_EQ(::pwrite(fd, &big, 4, at + 4 + big), 4);
        at += 8 + big;
    }
    const Bytes tail = Builder().SimhRecord(Counting(80)).Image();
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), at), static_cast<ssize_t>(tail.size()));
    ::close(fd);
    ASSERT_GT(at, int64_t(1) << 32);

    TTapeState state;
    TScanHooks hooks;
    OpenAndScanImage(state, path, hooks);
    ASSERT_EQ(state.IndexCount, records + 1);
    EXPECT_EQ(int64_t{state.TapeIndex[records].Offset}, at);
    EXPECT_EQ(state.Lines.Object(records), at);
    // The 80-byte record is block 260 but record 261, since records count from 1 and no tape mark
    // comes before it.
    EXPECT_EQ(state.Lines.Line(records), " B...260 F...1 R...261 L.80");
    EXPECT_EQ(state.Lines.Line(0), " B.....0 F...1 R.....1 L.16777215");
}

TEST(OpenAndScanImage, BigRecordsAreSkippedNotRead)
{
    struct Case {
        const char *name;
        Bytes image;
    };
    Builder aws, simh;
    for (int i = 0; i < 40; ++i) {
        aws.AwsFull(Counting(60000));
        simh.SimhRecord(Counting(300000));
    }
    // The AWS image is 40 × 60,006 bytes and the SIMH image 40 × 300,008 bytes, so reading under a
    // quarter of either means the data are skipped.
    const Case cases[] = {{"AWS 60,000-byte blocks", aws.Image()}, {"SIMH 300,000-byte records", simh.Image()}};
    for (const auto &c : cases) {
        ScannedImage scan(c.image);
        EXPECT_EQ(scan.state->IndexCount, 40) << c.name;
        // Headers (and what a small refill brings along), not the data.
        EXPECT_LT(scan.state->File.BytesRead(), c.image.size() / 4) << c.name;
    }
}

TEST(OpenAndScanImage, AnImageThatGrowsDuringTheScanIsReadOn)
{
    TempDir dir;
    const std::string path = dir.File("growing.tap");
    Builder image;
    for (int i = 0; i < 300; ++i)
        image.SimhRecord(Counting(10));
    image.WriteTo(path);
    struct Appender : TScanHooks {
        std::string path;
        bool done = false;
        void Progress() override
        {
            if (done)
                return;
            done = true; // on the 200th entry, another 50 records arrive
            Builder more;
            for (int i = 0; i < 50; ++i)
                more.SimhRecord(Counting(20));
            FILE *file = std::fopen(path.c_str(), "ab");
            std::fwrite(more.Image().data(), 1, more.Size(), file);
            std::fclose(file);
        }
    } hooks;
    hooks.path = path;
    TTapeState state;
    OpenAndScanImage(state, path, hooks);
    // 350 entries, and a last line for a 20-byte record, show that the scan reads on to the file's
    // new end.
    EXPECT_EQ(state.IndexCount, 350);
    EXPECT_EQ(state.Lines.Line(349), " B...349 F...1 R...350 L.20");
}
