/*
 * Checks DetectTapeType on small images written to temporary files. Detect writes the image, seeks
 * to a starting position and checks that detection leaves that position unchanged. The table pairs
 * each well-formed or broken AWS and SIMH image with the type expected.
 */
#include "TapeFile.h"
#include "TapeFormats.h"
#include "TapeImageBuilder.h"

#include <gtest/gtest.h>

using namespace tapeimage;

namespace {

int32_t Detect(const Bytes &image, int64_t startAt = 0)
{
    // dir is declared before file, so the file is destroyed first and the folder is removed after
    // it.
    TempDir dir;
    WriteFile(dir.File("t"), image);
    TapeFile file;
    file.Open(dir.File("t"));
    file.Seek(startAt);
    const int32_t type = DetectTapeType(file);
    EXPECT_EQ(file.Position(), startAt) << "position not restored";
    return type;
}

// Two AWS blocks whose headers chain; the first header's flags as given.
Bytes TwoBlocks(uint8_t flag0, uint8_t flag1)
{
    // The second block's PrevLen defaults to 10, the first block's CurLen, so the headers chain
    // and only the first block's flags vary.
    return Builder().AwsBlock(flag0, Counting(10), flag1).AwsFull(Counting(5)).Image();
}

struct DetectCase {
    const char *name;
    Bytes image;
    int32_t expected;
};

} // namespace

TEST(DetectTapeType, RecognisesContainersByContent)
{
    // The cases show that one AWS block alone is not enough and that a first PrevLen of 3 or a
    // second PrevLen of 9 instead of 10 is rejected. SIMH needs a real data record whose trailer
    // matches, with at most one pad byte after odd data.
    const DetectCase cases[] = {
        {"empty", {}, TapeTypeNone},
        {"three bytes", {1, 2, 3}, TapeTypeNone},
        {"four bytes", {0x50, 0, 0, 0}, TapeTypeNone},
        {"five bytes", {0x50, 0, 0, 0, 0}, TapeTypeNone},
        {"AWS A0 80", TwoBlocks(0xA0, 0x80), TapeTypeAWS},
        {"AWS A0 01", TwoBlocks(0xA0, 0x01), TapeTypeNone},
        {"AWS A2 (BZip)", TwoBlocks(0xA2, 0), TapeTypeNone},
        {"AWS A8", TwoBlocks(0xA8, 0), TapeTypeNone},
        {"AWS A4", TwoBlocks(0xA4, 0), TapeTypeAWS},
        {"AWS A1", TwoBlocks(0xA1, 0), TapeTypeAWS},
        {"AWS first PrevLen nonzero", Builder().AwsBlock(0xA0, Counting(10), 0, 3).AwsFull(Counting(5)).Image(),
         TapeTypeNone},
        {"AWS second PrevLen wrong", Builder().AwsFull(Counting(10)).AwsBlock(0xA0, Counting(5), 0, 9).Image(),
         TapeTypeNone},
        {"AWS tape mark first", Builder().AwsTapeMark().AwsBlock(0xA0, Counting(5), 0, 0).Image(), TapeTypeAWS},
        {"AWS single block", Builder().AwsFull(Counting(10)).Image(), TapeTypeNone},
        {"SIMH plain", Builder().SimhRecord(Counting(80)).Image(), TapeTypeSIMH},
        {"SIMH after marks",
         Builder()
             .SimhTapeMark()
             .SimhWord(0xFFFFFFFE)
             .SimhWord(0xFFFFFFFF)
             .SimhWord(0x80000050)
             .SimhRecord(Counting(80))
             .Image(),
         TapeTypeSIMH},
        {"SIMH marks only", Builder().SimhTapeMark().SimhWord(0xFFFFFFFF).SimhWord(0x80000001).Image(), TapeTypeNone},
        {"SIMH length word last", Builder().SimhTapeMark().SimhWord(80).Image(), TapeTypeNone},
        {"SIMH odd with pad", Builder().SimhRecord(Counting(81), true).Image(), TapeTypeSIMH},
        {"SIMH odd with two pads", Builder().SimhRecordNoTrailer(Counting(81)).Raw({0, 0}).Le32(81).Image(),
         TapeTypeNone},
        {"SIMH trailer mismatch", Builder().SimhRecordNoTrailer(Counting(8)).Le32(9).Le32(9).Image(), TapeTypeNone},
        {"SIMH huge length", Builder().Le32(0x7FFFFFFF).Le32(0).Image(), TapeTypeNone},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Detect(c.image), c.expected) << c.name;
}

TEST(DetectTapeType, RestoresAnyStartingPosition)
{
    const Bytes image = Builder().SimhRecord(Counting(80)).SimhRecord(Counting(20)).Image();
    // 88 is the second record's offset, 4 + 80 + 4, and 1000 lies past the image's 116-byte end;
    // both still give SIMH, so the result does not depend on the position.
    EXPECT_EQ(Detect(image, 88), TapeTypeSIMH);
    EXPECT_EQ(Detect(image, 1000), TapeTypeSIMH);
}
