/*
 * Exercises BuildDump, which turns one scanned index entry of an AWS or SIMH tape image into text
 * lines: a block-information part, then a hexadecimal section and a CDC 60-bit word section chosen
 * by TViewFlags. Each test builds an image with the Builder helpers, scans it through
 * ScannedImage, and runs the dump through Dumper, which owns the record and decompression buffers
 * and the output list. Expectations compare exact lines, so line counts and widths fix the layout:
 * 8 block lines (9 for compressed blocks), 7 hexadecimal heading lines, 16 bytes per hex line and
 * 15 per CDC line.
 */
#include "DumpBuilder.h"
#include "DumpCodes.h"
#include "ScanHelpers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tapeimage;

namespace {

// AllOff keeps every flag at its default, which the fallback test shows selects neither section.
constexpr TViewFlags AllOff{};
// HexBoth asks for the hexadecimal section with its EBCDIC and ASCII columns; Everything turns on
// all six flags used in these tests.
constexpr TViewFlags HexBoth{.ShowHex = true, .ShowEBCDIC = true, .ShowASCII = true};
constexpr TViewFlags Everything{
    .ShowHex = true, .ShowOctal = true, .ShowDecimal = true, .ShowEBCDIC = true, .ShowASCII = true, .ShowCDC = true};
// CDCDecimal selects the CDC section with decimal line labels and the display-code column, but not
// the hexadecimal section.
constexpr TViewFlags CDCDecimal{.ShowOctal = true, .ShowDecimal = true, .ShowCDC = true};

// The window's two buffers, with a guard zone after the record buffer that a
// dump must never write.
struct Dumper {
    // Size of the zone after RecordBufferSize that the dump must leave alone; GuardIntact checks
    // it after the widest records.
    static constexpr size_t Guard = 64;
    // Filled with 0xAA so that any write past RecordBufferSize changes a guard byte.
    std::vector<unsigned char> record = std::vector<unsigned char>(RecordBufferSize + Guard, 0xAA);
    std::vector<unsigned char> decompress = std::vector<unsigned char>(DecompressBufferSize);
    TTextLines out;

    // Hands both buffers and the shared output list to BuildDump; the list is reused between runs,
    // so tests that reuse one Dumper rely on BuildDump replacing the old lines.
    TDumpOutcome Run(TTapeState &state, int32_t index, const TViewFlags &flags)
    {
        return BuildDump(state, index, flags, record.data(), decompress.data(), out);
    }
    // The default count reaches the last line. The loop compares i - from with count rather than i
    // with from + count, so INT32_MAX cannot overflow.
    std::vector<std::string> Lines(int32_t from = 0, int32_t count = INT32_MAX) const
    {
        std::vector<std::string> lines;
        for (int32_t i = from; i < out.Count() && i - from < count; ++i)
            lines.emplace_back(out.Line(i));
        return lines;
    }
    bool GuardIntact() const
    {
        // Only the last Guard bytes are checked; the first RecordBufferSize bytes may hold any
        // record data.
        return std::all_of(record.end() - Guard, record.end(), [](unsigned char b) { return b == 0xAA; });
    }
};

std::string Repeat(size_t n, char c)
{
    return std::string(n, c);
}

// The raised message of an action, or "" when it raised nothing.
template <class E, class F> std::string Raised(F action)
{
    // Only E is caught; an exception of any other type passes through and fails the test.
    try {
        action();
    } catch (const E &error) {
        return error.Message();
    }
    return "";
}

} // namespace

// Index 2 is the 20-byte text block after the tape mark. Each AWS header takes 6 bytes, so its
// offset is 6 + 80 for the first block plus 6 for the tape mark, 92 or 0x5C, and the tape mark
// makes it file 2.
TEST(BuildDump, AwsWorkedExample)
{
    const Bytes image = Builder().AwsFull(Counting(80)).AwsTapeMark().AwsFull(Text("RECORD 0001 OF FILE2")).Image();
    ScannedImage scan(image);
    TViewFlags flags;
    ASSERT_TRUE(ViewDefaults(TapeTypeAWS, flags));
    Dumper d;
    EXPECT_EQ(d.Run(*scan.state, 2, flags), TDumpOutcome::Done);
    // The second data line carries four bytes; the rest of its hex area is filled with dots and
    // its character columns with spaces, so every data line keeps the same width.
    const std::vector<std::string> expected = {
        "[--Block Information--]",
        "Item ID...............2",
        "Byte Offset..........92 0x0000005C",
        "File..................2",
        "Record Index..........1",
        "Block.................2",
        "Root Record...........2",
        "",
        "************",
        "*            Hexadecimal Dump Display",
        "************",
        "[----------] ----------------------------------- *----------------* *----------------*",
        "[  8 bits  ] ",
        "[ per byte ] 00112233.44556677.8899aabb.ccddeeff *0123456789abcdef* *0123456789abcdef*",
        "[----------] ----------------------------------- *----- EBCDIC ---* *----- ASCII  ---*",
        "[0x00000000] 5245434F.52442030.30303120.4F462046 *...|........|...* *RECORD 0001 OF F*",
        "[0x00000010] 494C4532........................... *.<..            * *ILE2            *",
    };
    EXPECT_EQ(d.Lines(), expected);
    // After the dump, the state's header holds the dumped block's length, 20, rather than what the
    // scan last read.
    EXPECT_EQ(scan.state->Header.CurLen, 20) << "the dump reads the header again";
}

TEST(BuildDump, EarlyExitsLeaveTheListEmpty)
{
    // Every case must return Done and leave the output empty, even though it held a line
    // beforehand, with both the empty and the full flag set.
    ScannedImage aws(Builder().AwsFull(Counting(20)).AwsTapeMark().Image());
    // The second record's trailer is missing: it has a line but no entry.
    ScannedImage simh(Builder().SimhRecord(Counting(80)).SimhRecord(Counting(80)).DropLast(2).Image());
    // A SIMH record is a 4-byte length, its data and the length again; cutting 2 bytes leaves the
    // second record with a line but no index entry, plus a final error line, so 3 lines stand
    // against 1 entry.
    ASSERT_EQ(simh.state->Lines.Count(), 3);
    ASSERT_EQ(simh.state->IndexCount, 1);
    ScannedImage unknown(Text("no tape image at all"));
    ScannedImage closed(Builder().AwsFull(Counting(20)).AwsTapeMark().Image());
    // Closing the file and clearing FileIsOpen give an image that is no longer open while its
    // scanned state remains.
    closed.state->File.Close();
    closed.state->FileIsOpen = false;

    const std::tuple<const char *, TTapeState *, int32_t> cases[] = {
        {"no line selected", aws.state.get(), -1},
        {"index past the entries", aws.state.get(), 2},
        {"SIMH record without trailer", simh.state.get(), 1},
        {"final error line", simh.state.get(), 2},
        {"unrecognised container", unknown.state.get(), 0},
        {"no image open", closed.state.get(), 0},
    };
    for (const auto &[name, state, index] : cases) {
        for (const TViewFlags &flags : {AllOff, Everything}) {
            Dumper d;
            d.out.Add("left from the last dump");
            EXPECT_EQ(d.Run(*state, index, flags), TDumpOutcome::Done) << name;
            EXPECT_EQ(d.out.Count(), 0) << name;
        }
    }
}

TEST(BuildDump, EntriesWithoutDataShowTheBlockInformationOnly)
{
    // AWS index 1 is the tape mark and index 2 a block with flag byte 0xE0 and no data; the SIMH
    // image adds a tape mark and four bare words after one record, giving entries 1 to 5 without
    // data. Each must produce only the 8 block-information lines: the heading, six fields and a
    // closing blank line.
    ScannedImage aws(Builder().AwsFull(Counting(4)).AwsTapeMark().AwsBlock(0xE0, {}).Image());
    ScannedImage simh(Builder()
                          .SimhRecord(Counting(4))
                          .SimhTapeMark()
                          .SimhWord(0xFFFFFFFE)
                          .SimhWord(0xFFFFFFFF)
                          .SimhWord(0xE0000123)
                          .SimhWord(0x01000000)
                          .Image());
    ASSERT_EQ(simh.state->IndexCount, 6);
    const std::pair<TTapeState *, std::vector<int32_t>> cases[] = {{aws.state.get(), {1, 2}},
                                                                   {simh.state.get(), {1, 2, 3, 4, 5}}};
    for (const auto &[state, indexes] : cases) {
        for (int32_t index : indexes) {
            for (const TViewFlags &flags : {AllOff, Everything}) {
                Dumper d;
                EXPECT_EQ(d.Run(*state, index, flags), TDumpOutcome::Done);
                ASSERT_EQ(d.out.Count(), 8) << index;
                EXPECT_EQ(d.out.Line(0), "[--Block Information--]");
                EXPECT_EQ(d.out.Line(7), "");
            }
        }
    }
}

TEST(BuildDump, ShortLastLinesAreFilled)
{
    const std::string letters = "ABCDEFGHIJKLMNOPQ"; // $41 to $51
    struct Case {
        size_t len;
        std::vector<std::string> data;
    };
    // Lines(15) skips the 8 block and 7 heading lines. One byte gives "41" and 33 dots to fill the
    // 35-character hex area, '.' in EBCDIC since 0x41 is unprintable there, and 'A' in ASCII, each
    // column padded to 16; 15 bytes leave one missing byte shown as "..", and a 17th byte starts a
    // second line at offset 0x10.
    const Case cases[] = {
        {1, {"[0x00000000] 41" + Repeat(33, '.') + " *." + Repeat(15, ' ') + "* *A" + Repeat(15, ' ') + "*"}},
        {15, {"[0x00000000] 41424344.45464748.494A4B4C.4D4E4F.. *...........<(+| * *ABCDEFGHIJKLMNO *"}},
        {16, {"[0x00000000] 41424344.45464748.494A4B4C.4D4E4F50 *...........<(+|&* *ABCDEFGHIJKLMNOP*"}},
        {17,
         {"[0x00000000] 41424344.45464748.494A4B4C.4D4E4F50 *...........<(+|&* *ABCDEFGHIJKLMNOP*",
          "[0x00000010] 51" + Repeat(33, '.') + " *." + Repeat(15, ' ') + "* *Q" + Repeat(15, ' ') + "*"}},
    };
    for (const auto &c : cases) {
        ScannedImage scan(Builder().SimhRecord(Text(letters.substr(0, c.len))).Image());
        Dumper d;
        EXPECT_EQ(d.Run(*scan.state, 0, HexBoth), TDumpOutcome::Done);
        EXPECT_EQ(d.Lines(15), c.data) << c.len;
    }
}

TEST(BuildDump, LineWidthsFollowTheColumns)
{
    // Widths add up as 13 for the offset label, 35 for the hex area, then 19 per character column
    // (" *", 16 characters, "*"): 48, 67 with one column, 86 with both.
    const std::tuple<TViewFlags, size_t> cases[] = {
        {HexBoth, 86},
        {TViewFlags{.ShowHex = true, .ShowEBCDIC = true}, 67},
        {TViewFlags{.ShowHex = true, .ShowASCII = true}, 67},
        {TViewFlags{.ShowHex = true}, 48},
    };
    // 37 bytes give three data lines, so 8 block lines, 7 heading lines and 3 data lines make 18.
    ScannedImage scan(Builder().AwsFull(Counting(37)).AwsTapeMark().Image());
    for (const auto &[flags, width] : cases) {
        Dumper d;
        d.Run(*scan.state, 0, flags);
        ASSERT_EQ(d.out.Count(), 8 + 7 + 3);
        // The rules, the digit heading and the data lines follow the width, while output index 12
        // ("8 bits") stays the same for every column choice.
        for (int32_t i : {11, 13, 14, 15, 16, 17})
            EXPECT_EQ(d.out.Line(i).size(), width) << i;
        EXPECT_EQ(d.out.Line(12), "[  8 bits  ] ");
    }
    Dumper d;
    d.Run(*scan.state, 0, TViewFlags{.ShowHex = true, .ShowASCII = true});
    // With ASCII alone, the label rule drops the EBCDIC part instead of leaving it blank.
    EXPECT_EQ(d.out.Line(14), "[----------] ----------------------------------- *----- ASCII  ---*");
}

TEST(BuildDump, CardImagesAlwaysGetBothColumns)
{
    // An 80-byte record is shown as a card: the hexadecimal section appears with both character
    // columns even when no column flag, and not even ShowHex, is set, as long as some section is
    // on (the fallback test shows the case where none is).
    const Bytes card = Text("//JOB1     JOB (ACCT),'PROGRAMMER',CLASS=A,MSGCLASS=X,NOTIFY=&SYSUID            ");
    ASSERT_EQ(card.size(), 80u);
    // A SIMH open's defaults without the columns, and the hexadecimal
    // section alone with every column off.
    ScannedImage simh(Builder().SimhRecord(card).Image());
    Dumper d;
    EXPECT_EQ(d.Run(*simh.state, 0, TViewFlags{.ShowOctal = true, .ShowCDC = true}), TDumpOutcome::Done);
    // 8 block lines, 7 hex heading lines, 80 / 16 = 5 hex lines, then 11 CDC heading lines (640
    // bits leave 1 bit short of an octal digit, which adds the note) and 6 CDC lines: 5 full lines
    // of 15 bytes plus 5 bytes.
    ASSERT_EQ(d.out.Count(), 8 + 7 + 5 + 11 + 6);
    EXPECT_EQ(d.out.Line(9), "*            Hexadecimal Dump Display");
    EXPECT_EQ(d.out.Line(14), "[----------] ----------------------------------- *----- EBCDIC ---* *----- ASCII  ---*");
    EXPECT_EQ(d.out.Line(15), "[0x00000000] 2F2F4A4F.42312020.2020204A.4F422028 *...|........|...* *//JOB1     JOB (*");
    // 80 is a multiple of 16, so no hex line needs dot or space fill.
    for (int32_t i = 15; i < 20; ++i)
        EXPECT_EQ(d.out.Line(i).size(), 86u) << "no fill on a full card";
    EXPECT_EQ(d.out.Line(21), "*            CDC 60-bit Central Memory Word Dump Display");

    ScannedImage aws(Builder().AwsFull(card).AwsTapeMark().Image());
    // With ShowHex alone the CDC section is absent, yet the last line, bytes 64 to 79, still ends
    // in both character columns.
    d.Run(*aws.state, 0, TViewFlags{.ShowHex = true});
    EXPECT_EQ(d.out.Count(), 8 + 7 + 5);
    EXPECT_EQ(d.out.Line(19).substr(48), " *................* *SUID            *");
}

TEST(BuildDump, FallbackWhenNeitherSectionIsOn)
{
    // With neither ShowHex nor ShowOctal set, BuildDump writes only the block information and
    // returns an outcome naming the flag to turn on, chosen by container: ClickShowHex for AWS,
    // ClickShowOctal for SIMH. Column flags alone do not count, and the 80-byte record gets no
    // card treatment here.
    ScannedImage aws(Builder().AwsFull(Counting(80)).AwsTapeMark().Image());
    ScannedImage simh(Builder().SimhRecord(Counting(80)).Image());
    const std::tuple<TTapeState *, TDumpOutcome> cases[] = {{aws.state.get(), TDumpOutcome::ClickShowHex},
                                                            {simh.state.get(), TDumpOutcome::ClickShowOctal}};
    for (const auto &[state, outcome] : cases) {
        // One Dumper serves both runs, so the count of 8 also shows that the second run replaced
        // the first run's lines.
        Dumper d;
        const TViewFlags columnsOnly{.ShowDecimal = true, .ShowEBCDIC = true, .ShowASCII = true, .ShowCDC = true};
        for (const TViewFlags &flags : {AllOff, columnsOnly}) {
            EXPECT_EQ(d.Run(*state, 0, flags), outcome);
            EXPECT_EQ(d.out.Count(), 8) << "nothing after the block information";
        }
    }
}

TEST(BuildDump, CompressedBlocks)
{
    // bigLength shows that 10000 inflated bytes are cut to 4096, while 100 and 80 bytes fit whole.
    const Bytes big = Counting(10000);
    const Bytes hundred = Counting(100, 0x40);
    const std::string bigLength = "*            Decompressed Record Length (4096. 0x00001000)";
    struct Case {
        const char *name;
        uint8_t flag0;
        Bytes stored;
        TViewFlags flags;
        const char *compressedLine;
        std::string lengthLine;
        const char *rule;
        int32_t dataLines;
        const char *firstData;
    };
    const char *counting = "[0x00000000] 00010203.04050607.08090A0B.0C0D0E0F";
    const char *from40 = "[0x00000000] 40414243.44454647.48494A4B.4C4D4E4F";
    const char *both = "[----------] ----------------------------------- *----- EBCDIC ---* *----- ASCII  ---*";
    // The Compressed line shows -1 for a set method and 0 otherwise; in these cases flag bytes
    // with the 0x01 bit mark ZLib and 0x02 BZip, and with both set the data are inflated as ZLib.
    const Case cases[] = {
        {"ZLib capped", 0xA1, ZlibCompress(big), HexBoth, "Compressed............. BZip=0 ZLib=-1", bigLength, both,
         256, counting},
        {"BZip capped", 0xA2, Bzip2Compress(big), HexBoth, "Compressed............. BZip=-1 ZLib=0", bigLength, both,
         256, counting},
        {"both flags inflate as ZLib", 0xA3, ZlibCompress(hundred), HexBoth, "Compressed............. BZip=-1 ZLib=-1",
         "*            Decompressed Record Length (100. 0x00000064)", both, 7, from40},
        {"80 inflated bytes get both columns", 0x81, ZlibCompress(Counting(80)), TViewFlags{.ShowHex = true},
         "Compressed............. BZip=0 ZLib=-1", "*            Decompressed Record Length (80. 0x00000050)", both, 5,
         counting},
        {"no columns", 0x21, ZlibCompress(hundred), TViewFlags{.ShowHex = true},
         "Compressed............. BZip=0 ZLib=-1", "*            Decompressed Record Length (100. 0x00000064)",
         "[----------] -----------------------------------", 7, from40},
    };
    for (const auto &c : cases) {
        // A tape mark leads: an image whose first block is flagged BZip is
        // not taken for AWS.
        ScannedImage scan(Builder().AwsTapeMark().AwsBlock(c.flag0, c.stored).Image());
        Dumper d;
        ASSERT_EQ(d.Run(*scan.state, 1, c.flags), TDumpOutcome::Done) << c.name;
        EXPECT_EQ(d.out.Line(2), c.compressedLine) << c.name;
        // The stored bytes are dumped first: 9 block lines because of the extra Compressed line, 7
        // headings and one line per 16 stored bytes, rounded up. Then 4 lines introduce the
        // inflated data (stars, length, stars and the column rule) without repeating the other
        // heading lines.
        const int32_t storedLines = static_cast<int32_t>((c.stored.size() + 15) / 16);
        const int32_t part = 9 + 7 + storedLines;
        ASSERT_EQ(d.out.Count(), part + 4 + c.dataLines) << c.name;
        EXPECT_EQ(d.Lines(part, 4), (std::vector<std::string>{"************", c.lengthLine, "************", c.rule}))
            << c.name;
        const std::string_view first = d.out.Line(part + 4);
        // The first 48 characters are the offset label and hex area; the inflated data start again
        // at offset 0.
        EXPECT_EQ(first.substr(0, 48), c.firstData) << c.name;
    }
    // The decompressed part belongs to the hexadecimal section.
    ScannedImage scan(Builder().AwsTapeMark().AwsBlock(0xA1, ZlibCompress(big)).Image());
    Dumper d;
    // With ShowOctal only, the dump goes from the 9 block lines straight into the CDC section,
    // with no inflated part.
    d.Run(*scan.state, 1, TViewFlags{.ShowOctal = true});
    EXPECT_EQ(d.out.Line(9), "************");
    EXPECT_EQ(d.out.Line(10), "*            CDC 60-bit Central Memory Word Dump Display");
}

TEST(BuildDump, DecompressionFailuresKeepTheBlockInformation)
{
    // Flipping bytes 5 and 6 of the ZLib stream or 20 bytes of the BZip2 stream corrupts the data;
    // keeping only a prefix of either stream cuts it short, which both libraries report as a
    // buffer error.
    Bytes badZlib = ZlibCompress(Counting(1000));
    badZlib[5] ^= 0xFF;
    badZlib[6] ^= 0xFF;
    Bytes badBzip = Bzip2Compress(Counting(1000));
    for (size_t i = 20; i < 40; ++i)
        badBzip[i] ^= 0x5A;
    const Bytes cutBzip = Bzip2Compress(Text("a short text that ends too soon"));
    const Bytes cutZlib = ZlibCompress(Counting(1000));
    const std::tuple<uint8_t, Bytes, const char *> cases[] = {
        {0xA1, badZlib, "data error"},
        {0xA1, Bytes(cutZlib.begin(), cutZlib.begin() + 10), "buffer error"},
        {0xA2, badBzip, "data error"},
        {0xA2, Bytes(cutBzip.begin(), cutBzip.end() - 10), "buffer error"},
    };
    for (const auto &[flag0, stored, text] : cases) {
        ScannedImage scan(Builder().AwsTapeMark().AwsBlock(flag0, stored).Image());
        for (const TViewFlags &flags : {HexBoth, AllOff}) {
            Dumper d;
            // The error is raised even with AllOff, and the 9 block lines, Compressed and the
            // closing blank included, stay in the output.
            EXPECT_EQ(Raised<Edecompressionerror>([&] { d.Run(*scan.state, 1, flags); }), text);
            EXPECT_EQ(d.out.Count(), 9);
            EXPECT_EQ(d.out.Line(8), "");
        }
    }
}

TEST(BuildDump, ReadFailuresKeepTheBlockInformation)
{
    // The last AWS block is cut: the scan only passes over its data.
    ScannedImage aws(Builder().AwsFull(Counting(10)).AwsHeader(100, 10, 0xA0).Raw(Counting(50)).Image());
    ASSERT_EQ(aws.state->IndexCount, 2);
    // A SIMH image that shrinks after its scan: the dump reads the file as it
    // is now, not what the scan left in memory.
    ScannedImage shrunk(Builder().SimhRecord(Counting(30)).SimhRecord(Counting(30)).Image());
    ScannedImage noWord(Builder().SimhRecord(Counting(30)).SimhRecord(Counting(30)).Image());
    // Each SIMH record takes 4 + 30 + 4 = 38 bytes, so truncating to 38 + 4 + 20 keeps the second
    // record's leading length word and 20 of its 30 bytes, while 38 + 2 keeps only half of that
    // word.
    ASSERT_EQ(::truncate(shrunk.path.c_str(), 38 + 4 + 20), 0);
    ASSERT_EQ(::truncate(noWord.path.c_str(), 38 + 2), 0);
    const std::pair<TTapeState *, int32_t> cases[] = {
        {aws.state.get(), 1}, {shrunk.state.get(), 1}, {noWord.state.get(), 1}};
    for (const auto &[state, index] : cases) {
        Dumper d;
        // All three reads fail with the same message, while the 8 block lines, with the entry's
        // Item ID, remain.
        EXPECT_EQ(Raised<EInOutError>([&] { d.Run(*state, index, Everything); }), "Read past end of file");
        ASSERT_EQ(d.out.Count(), 8);
        EXPECT_EQ(d.out.Line(1), "Item ID...............1");
    }
}

TEST(BuildDump, CDCWorkedExamples)
{
    // Fifteen bytes are 120 bits: exactly two 60-bit words, or twenty 6-bit display codes, with
    // nothing left over.
    const Bytes hello = {0x20, 0x53, 0x0C, 0x3E, 0xD5, 0xCF, 0x48, 0xC1, 0x2D, 0xB6, 0xDB, 0x6D, 0xB6, 0xDB, 0x6D};
    const auto first = [&](size_t n) { return Bytes(hello.begin(), hello.begin() + static_cast<ptrdiff_t>(n)); };
    const std::string rule = "------------ -------------------------------------------------";
    const std::string rule2 = rule + " *--------------------*";
    const std::string words = "             [CM Word 0-------------] [CM Word 1-------------]";
    const std::string heading = "[  offset  ] 0000.1111.2222.3333.4444.0000.1111.2222.3333.4444";
    const std::string heading2 = heading + " *  CDC Display Code  *";
    Bytes sixteen = hello;
    sixteen.push_back(0x6D);
    struct Case {
        const char *name;
        Bytes record;
        TViewFlags flags;
        std::vector<std::string> lines; // from the count lines on
    };
    // Remaining Bits is the bit count modulo 60; the note counts bits, modulo 3, that make no
    // octal digit. 4 bytes = 32 bits give +32 and 2 ignored bits, 3 bytes = 24 bits give +24 and
    // no note, 2 bytes give 1 bit, and 16 bytes = 128 bits give two words, +08 and 2 bits. Short
    // lines pad the 49-character digit area with spaces, and the display-code column holds only
    // the characters present.
    const Case cases[] = {
        {"HELLO WORLD",
         hello,
         CDCDecimal,
         {"[  00002d  ] Central Memory Words (decimal)", "[  00002o  ] Central Memory Words (octal)",
          "[   +00    ] Remaining Bits in Block", rule2, words, heading2, rule2,
          "[ 0000000d ] 1005.1414.1755.2717.2214.0455.5555.5555.5555.5555 *HELLO WORLD         *"}},
        {"4 bytes",
         first(4),
         CDCDecimal,
         {"[  00000d  ] Central Memory Words (decimal)", "[  00000o  ] Central Memory Words (octal)",
          "[   +32    ] Remaining Bits in Block", "[** NOTE **] 2 Bits were ignored at the end of the record", rule2,
          words, heading2, rule2, "[ 0000000d ] 1005.1414.17" + Repeat(37, ' ') + " *HELLO*"}},
        {"3 bytes",
         first(3),
         CDCDecimal,
         {"[  00000d  ] Central Memory Words (decimal)", "[  00000o  ] Central Memory Words (octal)",
          "[   +24    ] Remaining Bits in Block", rule2, words, heading2, rule2,
          "[ 0000000d ] 1005.1414." + Repeat(39, ' ') + " *HELL*"}},
        {"2 bytes",
         first(2),
         CDCDecimal,
         {"[  00000d  ] Central Memory Words (decimal)", "[  00000o  ] Central Memory Words (octal)",
          "[   +16    ] Remaining Bits in Block", "[** NOTE **] 1 Bit was ignored at the end of the record", rule2,
          words, heading2, rule2, "[ 0000000d ] 1005.1" + Repeat(43, ' ') + " *HEA*"}},
        {"16 bytes, octal labels",
         sixteen,
         TViewFlags{.ShowOctal = true, .ShowCDC = true},
         {"[  00002d  ] Central Memory Words (decimal)", "[  00002o  ] Central Memory Words (octal)",
          "[   +08    ] Remaining Bits in Block", "[** NOTE **] 2 Bits were ignored at the end of the record", rule2,
          words, heading2, rule2,
          "[ 0000000o ] 1005.1414.1755.2717.2214.0455.5555.5555.5555.5555 *HELLO WORLD         *",
          "[ 0000002o ] 33" + Repeat(47, ' ') + " *0*"}},
        {"without display code",
         hello,
         TViewFlags{.ShowOctal = true},
         {"[  00002d  ] Central Memory Words (decimal)", "[  00002o  ] Central Memory Words (octal)",
          "[   +00    ] Remaining Bits in Block", rule, words, heading, rule,
          "[ 0000000o ] 1005.1414.1755.2717.2214.0455.5555.5555.5555.5555"}},
    };
    for (const auto &c : cases) {
        ScannedImage scan(Builder().SimhRecord(c.record).Image());
        Dumper d;
        ASSERT_EQ(d.Run(*scan.state, 0, c.flags), TDumpOutcome::Done);
        // Output indexes 8 to 10 hold the CDC banner directly after the block information, since
        // no hexadecimal section is requested.
        EXPECT_EQ(d.Lines(8, 3),
                  (std::vector<std::string>{"************", "*            CDC 60-bit Central Memory Word Dump Display",
                                            "************"}))
            << c.name;
        EXPECT_EQ(d.Lines(11), c.lines) << c.name;
    }
}

TEST(BuildDump, CDCLineLabels)
{
    // 75 bytes: ten words on five lines.
    ScannedImage scan(Builder().SimhRecord(Counting(75)).Image());
    // 75 bytes = 600 bits = 10 words, shown as 10 decimal and 12 octal; the fifth line starts at
    // word 8, labelled 0000008d with ShowDecimal and 0000010o without it.
    const std::tuple<bool, const char *, const char *, const char *> cases[] = {
        {true, "[  00010d  ] Central Memory Words (decimal)", "[  00012o  ] Central Memory Words (octal)",
         "[ 0000008d ] "},
        {false, "[  00010d  ] Central Memory Words (decimal)", "[  00012o  ] Central Memory Words (octal)",
         "[ 0000010o ] "},
    };
    for (const auto &[decimal, words, octal, label] : cases) {
        Dumper d;
        d.Run(*scan.state, 0, TViewFlags{.ShowOctal = true, .ShowDecimal = decimal, .ShowCDC = true});
        // 8 block + 3 banner + 7 heading lines (600 is a multiple of 3, so no note) + 5 data lines
        // = 23; a full line is 13 + 49 + 2 + 20 + 1 = 85 characters.
        ASSERT_EQ(d.out.Count(), 8 + 10 + 5);
        EXPECT_EQ(d.out.Line(11), words);
        EXPECT_EQ(d.out.Line(12), octal);
        EXPECT_EQ(d.out.Line(22).substr(0, 13), label);
        EXPECT_EQ(d.out.Line(22).size(), 85u);
    }
}

// Records of 64 KiB and more: one text over all bytes, each line the same
// as the short forms give for its own bytes.
TEST(BuildDump, WideRecordsAreSlicedLikeShortOnes)
{
    // The record starts at 0x21 and is long enough for the larger case; each case stores a prefix
    // of it.
    const Bytes record = Counting(65536 + 2 * 1048576, 0x21);
    struct Case {
        size_t stored;
        size_t shown;
        std::string note;
        const char *words;
    };
    // 65536 bytes are shown whole; 2097152 are cut to the first 1048576, with a note line ahead of
    // the hex section. Word counts are the shown bytes times 8 over 60, rounded down: 8738 and
    // 139810.
    const Case cases[] = {
        {65536, 65536, "", "[  08738d  ] Central Memory Words (decimal)"},
        {2097152, 1048576, "[** NOTE **] Record length 2097152 bytes; only the first 1048576 bytes are shown",
         "[  139810d  ] Central Memory Words (decimal)"},
    };
    for (const auto &c : cases) {
        ScannedImage scan(
            Builder().SimhRecord(Bytes(record.begin(), record.begin() + static_cast<ptrdiff_t>(c.stored))).Image());
        Dumper d;
        ASSERT_EQ(d.Run(*scan.state, 0, Everything), TDumpOutcome::Done);
        EXPECT_TRUE(d.GuardIntact());
        int32_t line = 8;
        if (!c.note.empty()) {
            EXPECT_EQ(d.out.Line(line), c.note);
            ++line;
        }
        line += 7;
        const size_t hexLines = c.shown / 16;
        // The stride k += 1 + k / 7 grows, so the long dumps are sampled across their whole length
        // instead of line by line.
        for (size_t k = 0; k < hexLines; k += 1 + k / 7) {
            const unsigned char *bytes = record.data() + 16 * k;
            const std::string_view text = d.out.Line(line + static_cast<int32_t>(k));
            const std::string hex = BytesToHex(bytes, 0, 16);
            // Columns sit at fixed offsets: hex at 13 for 35 characters, then EBCDIC at 50 and
            // ASCII at 69, each 16 wide.
            EXPECT_EQ(text.substr(13, 35), hex) << k;
            EXPECT_EQ(text.substr(50, 16), HexToEBCDIC(hex)) << k;
            EXPECT_EQ(text.substr(69, 16), HexToASCII(hex)) << k;
        }
        // The last hex line's label is the offset of its first byte, shown - 16, with at least 8
        // hex digits.
        char last[16];
        std::snprintf(last, sizeof last, "[0x%08zX]", c.shown - 16);
        EXPECT_EQ(d.out.Line(line + static_cast<int32_t>(hexLines) - 1).substr(0, 12), last);
        line += static_cast<int32_t>(hexLines);

        // After the hex lines come stars, banner, stars, then the decimal, octal and
        // remaining-bits lines and the note; both sizes in bits (2^19 and 2^23) leave 2 modulo 3,
        // so 2 bits are ignored.
        EXPECT_EQ(d.out.Line(line + 3), c.words);
        EXPECT_EQ(d.out.Line(line + 6), "[** NOTE **] 2 Bits were ignored at the end of the record");
        line += 11;
        // Both sizes leave one byte over at 15 per line (65536 = 15 × 4369 + 1, 1048576 = 15 ×
        // 69905 + 1), hence the extra line.
        const size_t cdcLines = c.shown / 15 + 1;
        ASSERT_EQ(d.out.Count(), line + static_cast<int32_t>(cdcLines));
        for (size_t i = 0; i + 1 < cdcLines; i += 1 + i / 7) {
            int32_t leftover;
            const std::string octal = BytesToOctal(record.data() + 15 * i, 0, 15, leftover);
            const std::string_view text = d.out.Line(line + static_cast<int32_t>(i));
            // Only 49 of the 50 octal characters appear, because the line drops the final dot.
            EXPECT_EQ(text.substr(13, 49), octal.substr(0, 49)) << i;
            EXPECT_EQ(text.substr(64, 20), OctalToDisplayCode(octal)) << i;
        }
        // One byte is left for the last line: two digits and one character.
        int32_t leftover;
        const std::string tail = BytesToOctal(record.data() + c.shown - 1, 0, 1, leftover);
        EXPECT_EQ(d.out.Line(d.out.Count() - 1).substr(13),
                  tail + Repeat(47, ' ') + " *" + OctalToDisplayCode(tail) + "*");
    }
}

TEST(BuildDump, NumbersBeyondTenBillionAreNotCut)
{
    // A sparse SIMH image: 597 records of the largest length, whose data are
    // holes, carry the position past 10,000,000,000; an 80-byte record follows.
    TempDir dir;
    const std::string path = dir.File("far.tap");
    // pwrite places only the length words and skips each record's data, so the file stays sparse;
    // each record is 4 + 16777215 + 4 bytes, and 597 of them end at 10016002131.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const uint32_t big = 0xFFFFFF;
    const int records = 597;
    int64_t at = 0;
    for (int i = 0; i < records; ++i) {
        ASSERT_EQ(::pwrite(fd, &big, 4, at), 4);
        ASSERT_EQ(::pwrite(fd, &big, 4, at + 4 + big), 4);
        at += 8 + big;
    }
    const Bytes tail = Builder().SimhRecord(Counting(80)).Image();
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), at), static_cast<ssize_t>(tail.size()));
    ::close(fd);
    ASSERT_EQ(at, 10016002131);

    // The image exists only as a file on disk, so it is opened and scanned directly instead of
    // through ScannedImage.
    TTapeState state;
    TScanHooks hooks;
    OpenAndScanImage(state, path, hooks);
    ASSERT_EQ(state.IndexCount, records + 1);
    Dumper d;
    d.Run(state, records, HexBoth);
    // Fields wider than their dotted space shrink the dots rather than being cut: the offset takes
    // 11 decimal digits with two dots, and its hex form takes 9 digits instead of 8.
    EXPECT_EQ(d.Lines(0, 8), (std::vector<std::string>{"[--Block Information--]", "Item ID.............597",
                                                       "Byte Offset..10016002131 0x255001053",
                                                       "File..................1", "Record Index........598",
                                                       "Block...............597", "Root Record.........597", ""}));
    EXPECT_EQ(d.out.Line(15).substr(0, 48), "[0x00000000] 00010203.04050607.08090A0B.0C0D0E0F");

    // The first record holds 16777215 bytes, so only 1048576 are shown, and the guard bytes must
    // stay untouched.
    d.Run(state, 0, TViewFlags{.ShowOctal = true});
    EXPECT_EQ(d.out.Line(8), "[** NOTE **] Record length 16777215 bytes; only the first 1048576 bytes are shown");
    EXPECT_TRUE(d.GuardIntact());
}
