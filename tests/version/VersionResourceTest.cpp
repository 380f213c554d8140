// The version-resource reader and the block the build embeds.

#include "Exceptions.h"
#include "VersionTestSupport.h"

#include <QBuffer>

#include <functional>

namespace {

// Hands the QByteArray's bytes to ParseVersionBlock as unsigned bytes together with their length,
// so tests can parse blocks built or edited in memory.
TVersionFixedInfo ParseBytes(const QByteArray &data)
{
    return ParseVersionBlock(reinterpret_cast<const std::uint8_t *>(data.constData()),
                             static_cast<std::size_t>(data.size()));
}

// Writes a 16-bit value little-endian, low byte first: 0xFFF0 at offset 92 puts 0xF0 at 92 and
// 0xFF at 93. Both offsets must already lie inside data.
void PutWord(QByteArray &data, int at, std::uint16_t value)
{
    data[at] = static_cast<char>(value);
    data[at + 1] = static_cast<char>(value >> 8);
}

} // namespace

TEST(VersionResource, EmbeddedBlockHoldsTheProgramsFixedPart)
{
    // Resource id 1 of type RT_VERSION must exist in the program's own module; the checks below
    // rely on the block the build embeds, with version 2.1.1.1.
    const auto found = FindResource(MainInstance(), 1, RT_VERSION);
    ASSERT_TRUE(found);
    TResourceStream stream(MainInstance(), 1, RT_VERSION);
    TVersionResource resource;
    // The resource parses the stream it is given; FixedInfo then exposes the parsed fixed part.
    resource.SetRawData(&stream);
    const TVersionFixedInfo &info = resource.FixedInfo();

    EXPECT_EQ(info.StrucVersion, 0x00010000u);
    EXPECT_EQ(info.FileVersion, (TFileProductVersion{2, 1, 1, 1}));
    EXPECT_EQ(info.ProductVersion, (TFileProductVersion{2, 1, 1, 1}));
    EXPECT_EQ(info.FileFlagsMask, 0x3Fu);
    EXPECT_EQ(info.FileFlags, 0x02u);
    EXPECT_EQ(info.FileOS, 0x00040004u);
    EXPECT_EQ(info.FileType, 1u);
    EXPECT_EQ(info.FileSubtype, 0u);
    EXPECT_EQ(info.FileDate, 0u);

    // The published layout: key, then the fixed part on the next 32-bit
    // boundary (offset 40), then the string table and the translation entry.
    ASSERT_TRUE(stream.seek(0));
    const QByteArray data = stream.readAll();
    // The key starts after the six-byte header and takes 32 bytes, its UTF-16 text plus a two-byte
    // terminator; 6 + 32 = 38, and rounding up to the next multiple of four gives the fixed part's
    // offset of 40.
    EXPECT_EQ(data.mid(6, 32), QByteArray("V\0S\0_\0V\0E\0R\0S\0I\0O\0N\0_\0I\0N\0F\0O\0\0\0", 32));
    EXPECT_EQ(data.mid(40, 12), QByteArray("\xBD\x04\xEF\xFE\x00\x00\x01\x00\x01\x00\x02\x00", 12));
    // The first two bytes, read little-endian, hold the length of the whole block, which must
    // equal the number of bytes in the stream.
    EXPECT_EQ(static_cast<std::uint8_t>(data[0]) | static_cast<std::uint8_t>(data[1]) << 8, data.size());
    // Turns ASCII text into UTF-16LE without a terminator by following each byte with a zero, so
    // keys can be searched for in the raw block.
    const auto utf16 = [](const char *text) {
        QByteArray out;
        for (; *text; ++text)
            out.append(*text).append('\0');
        return out;
    };
    EXPECT_TRUE(data.contains(utf16("StringFileInfo")));
    EXPECT_TRUE(data.contains(utf16("040904B0")));
    // Matching the key together with the bytes after it checks the gap between key and value, as
    // well as the value itself.
    EXPECT_TRUE(data.contains(utf16("Translation") + QByteArray("\0\0\0\0\x09\x04\xB0\x04", 8)));
}

TEST(VersionResource, VersionsComeOutInDisplayOrder)
{
    // Distinct numbers catch a swap of the halves or of the two words.
    const TVersionFixedInfo info = ParseBytes(VersionBlock({1, 2, 3, 4}, {65535, 0, 7, 65534}));
    EXPECT_EQ(info.FileVersion, (TFileProductVersion{1, 2, 3, 4}));
    EXPECT_EQ(info.ProductVersion, (TFileProductVersion{65535, 0, 7, 65534}));
}

TEST(VersionResource, FixedPartIsParsedOnceAndOutlivesTheStream)
{
    TVersionResource resource;
    const TVersionFixedInfo *first = nullptr;
    {
        // The buffer lives only in this inner scope, so it is gone by the time of the later
        // checks.
        QBuffer stream;
        stream.setData(VersionBlock({5, 6, 7, 8}, {9, 10, 11, 12}));
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        resource.SetRawData(&stream);
        first = &resource.FixedInfo();
        // Detaching the stream must neither drop nor reparse the fixed part already read.
        resource.SetRawData(nullptr);
    }
    // The same address shows the resource holds the fixed part itself, parsed once, rather than
    // rebuilding it from the stream on each call.
    EXPECT_EQ(&resource.FixedInfo(), first);
    EXPECT_EQ(resource.FixedInfo().FileVersion, (TFileProductVersion{5, 6, 7, 8}));
    EXPECT_EQ(resource.FixedInfo().ProductVersion, (TFileProductVersion{9, 10, 11, 12}));
}

TEST(VersionResource, EmptyDataGivesAnEmptyFixedPart)
{
    QBuffer stream;
    // An open buffer with no bytes yields all-zero versions instead of an error, unlike a
    // truncated block.
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    TVersionResource resource;
    resource.SetRawData(&stream);
    EXPECT_EQ(resource.FixedInfo().FileVersion, (TFileProductVersion{0, 0, 0, 0}));
    EXPECT_EQ(resource.FixedInfo().ProductVersion, (TFileProductVersion{0, 0, 0, 0}));
}

TEST(VersionResource, BrokenBlocksRaise)
{
    const QByteArray good = VersionBlock({2, 1, 1, 1}, {2, 1, 1, 1});
    // Offsets in a block of the builder: root header 0, key 6, fixed part 40,
    // first child (the string file info) 92.
    const std::vector<std::pair<const char *, std::function<void(QByteArray &)>>> cases = {
        {"bad signature", [](QByteArray &d) { d[40] = 0; }},
        {"cut inside the header", [](QByteArray &d) { d.truncate(4); }},
        {"cut inside the fixed part", [](QByteArray &d) { d.truncate(60); }},
        {"cut inside the children", [](QByteArray &d) { d.truncate(d.size() - 1); }},
        {"wrong key", [](QByteArray &d) { d[6] = 'X'; }},
        {"fixed part of the wrong size", [](QByteArray &d) { PutWord(d, 2, 48); }},
        {"fixed part longer than the node", [](QByteArray &d) { PutWord(d, 0, 80); }},
        {"root length below its header", [](QByteArray &d) { PutWord(d, 0, 4); }},
        {"child length below its header", [](QByteArray &d) { PutWord(d, 92, 2); }},
        {"child reaching past its parent", [](QByteArray &d) { PutWord(d, 92, 0xFFF0); }},
        {"unknown node type", [](QByteArray &d) { PutWord(d, 96, 7); }},
        {"unterminated key", [](QByteArray &d) { PutWord(d, 0, 20); }},
    };
    for (const auto &[name, breakIt] : cases) {
        // A fresh copy for each case, so one case's change never leaks into the next.
        QByteArray data = good;
        breakIt(data);
        // The case name is printed on failure, so a missing throw points to the rule that was
        // broken.
        EXPECT_THROW(ParseBytes(data), Exception) << name;
    }
    // The untouched block must parse, so each throw above comes from its own change and not from
    // the builder.
    EXPECT_NO_THROW(ParseBytes(good));
}

TEST(VersionResource, LookupsAreCountedFoundOrNot)
{
    // The temporary module starts without a version resource.
    TTestModule module;
    const std::size_t before = ResourceLookupCount();
    EXPECT_FALSE(FindResource(MainInstance(), 1, RT_VERSION));
    // An empty file is enough for id 1 to be found; id 2 still misses.
    module.PutVersionResource(QByteArray());
    EXPECT_TRUE(FindResource(MainInstance(), 1, RT_VERSION));
    EXPECT_FALSE(FindResource(MainInstance(), 2, RT_VERSION));
    // Every FindResource call is counted, hit or miss: one miss, one hit and one miss give 3.
    EXPECT_EQ(ResourceLookupCount() - before, 3u);
}
