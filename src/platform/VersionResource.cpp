/*
 * Finds resources as files at "<root>/<type>/<id>" under a module's root, and parses a version
 * block: a tree of nodes, each with a length, a value length, a type, a zero-terminated UTF-16
 * key, and a value and children that start on 4-byte boundaries. ParseVersionBlock reads the root,
 * checks its key and fixed part, then walks every child only to check bounds and depth.
 * TVersionResource parses its stream on the first call to FixedInfo and caches the result.
 */
#include "VersionResource.h"

#include "Exceptions.h"

#include <QByteArray>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <string>

namespace {

TModuleHandle &MainModule()
{
    // The main module's root starts in Qt's resource system at ":/resources"; SetMainInstance
    // replaces it.
    static TModuleHandle module{QStringLiteral(":/resources")};
    return module;
}

// Counts each FindResource call, found or not.
std::size_t lookupCount = 0;

QString ResourcePath(const TModuleHandle &module, int id, int type)
{
    // Root ":/resources", id 1 and type 16 give ":/resources/16/1".
    return module.Root + QLatin1Char('/') + QString::number(type) + QLatin1Char('/') + QString::number(id);
}

constexpr std::size_t NodeHeaderSize = 6; // wLength, wValueLength, wType
// Thirteen 32-bit fields: signature, structure version, two file-version words, two
// product-version words, flags mask, flags, OS, type, subtype and two date words.
constexpr std::size_t FixedInfoSize = 13 * 4;
constexpr std::uint32_t FixedInfoSignature = 0xFEEF04BD;
// Real blocks nest four deep (block, string file info, table, string);
// the limit keeps a hostile block from recursing without end.
constexpr int MaxNodeDepth = 8;

[[noreturn]] void Invalid(const char *why)
{
    throw Exception(std::string("Invalid version resource: ") + why);
}

std::size_t Align4(std::size_t offset)
{
    // Rounds up to a multiple of 4: 13 gives 16, 16 stays 16.
    return (offset + 3) & ~std::size_t{3};
}

// The block holds no size: every offset read through it is bounded by ReadNode's checks first.
struct TBlock {
    const std::uint8_t *Data;

    // Little-endian words, built from their bytes.
    std::uint16_t Word(std::size_t at) const { return static_cast<std::uint16_t>(Data[at] | Data[at + 1] << 8); }
    std::uint32_t Long(std::size_t at) const { return Word(at) | static_cast<std::uint32_t>(Word(at + 2)) << 16; }
};

struct TNode {
    std::size_t End;
    std::uint16_t ValueLength;
    std::uint16_t Type;
    std::u16string Key;
    std::size_t ValueAt;
    std::size_t ValueSize;
    std::size_t ChildrenAt;
};

// Reads the node at 'at', which must lie wholly before 'limit' (its
// parent's end). Every offset is checked against the node's own end before
// it is read.
TNode ReadNode(const TBlock &block, std::size_t at, std::size_t limit)
{
    // at must not exceed limit, which the callers keep; fewer than six bytes left cannot hold a
    // header.
    if (limit - at < NodeHeaderSize)
        Invalid("truncated node");
    TNode node{};
    const std::size_t length = block.Word(at);
    // The length covers header, key, value and children, so it must fit before the parent's end.
    if (length < NodeHeaderSize || length > limit - at)
        Invalid("node length out of range");
    node.End = at + length;
    node.ValueLength = block.Word(at + 2);
    node.Type = block.Word(at + 4);
    if (node.Type > 1)
        Invalid("unknown node type");

    std::size_t p = at + NodeHeaderSize;
    for (;;) {
        // Each character needs two bytes before the node's end; a key without its zero runs into
        // this.
        if (node.End - p < 2)
            Invalid("unterminated key");
        const char16_t c = static_cast<char16_t>(block.Word(p));
        p += 2;
        if (c == 0)
            break;
        node.Key.push_back(c);
    }

    // Clamping to End keeps room from wrapping below zero.
    node.ValueAt = std::min(Align4(p), node.End);
    const std::size_t room = node.End - node.ValueAt;
    if (node.Type == 1) {
        // Text values are counted in characters, though some writers count
        // bytes; nothing here reads them, so only keep them inside the node.
        node.ValueSize = std::min<std::size_t>(std::size_t{node.ValueLength} * 2, room);
    } else {
        if (node.ValueLength > room)
            Invalid("value reaches past its node");
        node.ValueSize = node.ValueLength;
    }
    // Children start at the aligned end of the value, clamped so that a node with none gives
    // ChildrenAt equal to End.
    node.ChildrenAt = std::min(Align4(node.ValueAt + node.ValueSize), node.End);
    return node;
}

void CheckChildren(const TBlock &block, const TNode &node, int depth)
{
    // The root counts as depth 1, so a node more than eight levels deep throws before its children
    // are read.
    if (depth > MaxNodeDepth)
        Invalid("nested too deeply");
    std::size_t at = node.ChildrenAt;
    while (at < node.End) {
        const TNode child = ReadNode(block, at, node.End);
        CheckChildren(block, child, depth + 1);
        // A child's length is at least six, so each step moves forward and the loop ends.
        at = Align4(child.End);
    }
}

TFileProductVersion VersionFromWords(std::uint32_t mostSignificant, std::uint32_t leastSignificant)
{
    // Words 0x00010002 and 0x00030004 give version 1.2.3.4.
    return {static_cast<std::uint16_t>(mostSignificant >> 16), static_cast<std::uint16_t>(mostSignificant),
            static_cast<std::uint16_t>(leastSignificant >> 16), static_cast<std::uint16_t>(leastSignificant)};
}

} // namespace

TModuleHandle MainInstance()
{
    return MainModule();
}

TModuleHandle SetMainInstance(TModuleHandle module)
{
    // The old module is returned so that a caller can put it back.
    TModuleHandle previous = std::move(MainModule());
    MainModule() = std::move(module);
    return previous;
}

std::optional<TResourceHandle> FindResource(const TModuleHandle &module, int id, int type)
{
    ++lookupCount;
    const QString path = ResourcePath(module, id, type);
    // Only a regular file counts; a directory at the path is not a resource.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return TResourceHandle{path};
}

std::size_t ResourceLookupCount()
{
    return lookupCount;
}

TResourceStream::TResourceStream(const TModuleHandle &module, int id, int type) : QFile(ResourcePath(module, id, type))
{
    if (!open(QIODevice::ReadOnly))
        throw Exception("Resource not found");
}

TVersionFixedInfo ParseVersionBlock(const std::uint8_t *data, std::size_t size)
{
    TVersionFixedInfo info;
    // Empty data gives the default info without error.
    if (size == 0)
        return info;

    const TBlock block{data};
    const TNode root = ReadNode(block, 0, size);
    if (root.Key != u"VS_VERSION_INFO")
        Invalid("not a version block");
    // A value length of 0 means no fixed part; the info stays default but the children are still
    // checked.
    if (root.ValueLength != 0) {
        // The size is checked in bytes: a text-typed root counts differently.
        if (root.ValueLength != FixedInfoSize || root.ValueSize < FixedInfoSize)
            Invalid("fixed part of the wrong size");
        const std::size_t at = root.ValueAt;
        if (block.Long(at) != FixedInfoSignature)
            Invalid("bad signature");
        info.StrucVersion = block.Long(at + 4);
        info.FileVersion = VersionFromWords(block.Long(at + 8), block.Long(at + 12));
        info.ProductVersion = VersionFromWords(block.Long(at + 16), block.Long(at + 20));
        info.FileFlagsMask = block.Long(at + 24);
        info.FileFlags = block.Long(at + 28);
        info.FileOS = block.Long(at + 32);
        info.FileType = block.Long(at + 36);
        info.FileSubtype = block.Long(at + 40);
        // The word at +44 is the high half of the date.
        info.FileDate = static_cast<std::uint64_t>(block.Long(at + 44)) << 32 | block.Long(at + 48);
    }
    // Children are checked after the fixed part is read, so a bad tail still throws.
    CheckChildren(block, root, 1);
    return info;
}

void TVersionResource::SetRawData(QIODevice *stream)
{
    FStream = stream;
    // A null stream keeps the cached info, which FixedInfo keeps returning.
    if (stream != nullptr) {
        FParsed = false;
        FFixedInfo = {};
    }
}

const TVersionFixedInfo &TVersionResource::FixedInfo()
{
    // A parse that throws leaves FParsed false, so the next call tries again.
    if (!FParsed && FStream != nullptr) {
        // Reading starts from the beginning whatever the stream's position was.
        if (!FStream->seek(0))
            Invalid("cannot read the data");
        const QByteArray data = FStream->readAll();
        FFixedInfo = ParseVersionBlock(reinterpret_cast<const std::uint8_t *>(data.constData()),
                                       static_cast<std::size_t>(data.size()));
        FParsed = true;
    }
    return FFixedInfo;
}
