/*
 * Builds a version-information block as little-endian bytes. MakeVersionBlock writes the thirteen
 * fixed words, turns each string pair into a text node, nests those in a string table under
 * StringFileInfo, adds a VarFileInfo node holding one translation entry, and wraps everything in
 * the root node whose value is the fixed part. Nodes are built bottom-up: a child is a finished
 * byte vector before its parent is built, because the parent's length field counts it. Align pads
 * relative to the start of each node's own vector; this equals block alignment because every child
 * is inserted at an aligned offset.
 */
#include "VersionBlock.h"

#include <stdexcept>

namespace {

void PutWord(std::vector<std::uint8_t> &out, std::uint16_t value)
{
    // Low byte first, so 0x1234 becomes 0x34, 0x12.
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutLong(std::vector<std::uint8_t> &out, std::uint32_t value)
{
    // Low half first, so 0xFEEF04BD is written as BD 04 EF FE.
    PutWord(out, static_cast<std::uint16_t>(value));
    PutWord(out, static_cast<std::uint16_t>(value >> 16));
}

// Every node and every value starts on a 32-bit boundary of the block.
void Align(std::vector<std::uint8_t> &out)
{
    // A vector of 6 bytes gets two zeros and ends at 8.
    while (out.size() % 4 != 0)
        out.push_back(0);
}

// UTF-16LE with its terminating zero; the texts are ASCII.
std::vector<std::uint8_t> Utf16(const std::string &text)
{
    std::vector<std::uint8_t> out;
    // The cast through unsigned char keeps a byte above 127 from widening to 0xFFxx.
    for (const char c : text)
        PutWord(out, static_cast<unsigned char>(c));
    PutWord(out, 0);
    return out;
}

enum : std::uint16_t { BinaryNode = 0, TextNode = 1 };

// One node: wLength, wValueLength, wType, key, padding, value, padding,
// children. valueLength is in bytes for binary nodes and in characters for
// text nodes, as the format counts them.
std::vector<std::uint8_t> Node(const std::string &key, std::uint16_t type, const std::vector<std::uint8_t> &value,
                               std::uint16_t valueLength, const std::vector<std::vector<std::uint8_t>> &children)
{
    // Six zero bytes reserve wLength, wValueLength and wType; they are filled in at the end, once
    // the node's full size is known.
    std::vector<std::uint8_t> out(6, 0);
    const std::vector<std::uint8_t> keyBytes = Utf16(key);
    out.insert(out.end(), keyBytes.begin(), keyBytes.end());
    // For "VS_VERSION_INFO" (16 UTF-16 units with the terminator, 32 bytes), 6 + 32 = 38 is padded
    // to 40.
    Align(out);
    out.insert(out.end(), value.begin(), value.end());
    for (const std::vector<std::uint8_t> &child : children) {
        // Padding comes only before each child, so a node's length never counts padding after its
        // last child.
        Align(out);
        out.insert(out.end(), child.begin(), child.end());
    }
    // The length field is 16 bits wide.
    if (out.size() > 0xFFFF)
        throw std::length_error("version block node too long: " + key);
    // wLength covers the header, key, value, padding and every child.
    out[0] = static_cast<std::uint8_t>(out.size());
    out[1] = static_cast<std::uint8_t>(out.size() >> 8);
    out[2] = static_cast<std::uint8_t>(valueLength);
    out[3] = static_cast<std::uint8_t>(valueLength >> 8);
    out[4] = static_cast<std::uint8_t>(type);
    out[5] = static_cast<std::uint8_t>(type >> 8);
    return out;
}

} // namespace

std::pair<std::uint32_t, std::uint32_t> VersionWords(const std::array<std::uint16_t, 4> &version)
{
    return {static_cast<std::uint32_t>(version[0]) << 16 | version[1],
            static_cast<std::uint32_t>(version[2]) << 16 | version[3]};
}

std::vector<std::uint8_t> MakeVersionBlock(const TVersionBlockValues &values)
{
    std::vector<std::uint8_t> fixed;
    for (std::uint32_t word :
         {values.Signature, values.StrucVersion, values.FileVersionMS, values.FileVersionLS, values.ProductVersionMS,
          values.ProductVersionLS, values.FileFlagsMask, values.FileFlags, values.FileOS, values.FileType,
          values.FileSubtype, values.FileDateMS, values.FileDateLS})
        PutLong(fixed, word);

    std::vector<std::vector<std::uint8_t>> strings;
    for (const auto &[key, text] : values.Strings) {
        const std::vector<std::uint8_t> value = Utf16(text);
        // value.size() / 2 counts the terminator, so "1.0" (8 bytes) gives a length of 4.
        strings.push_back(Node(key, TextNode, value, static_cast<std::uint16_t>(value.size() / 2), {}));
    }
    // U.S. English (0409), Unicode (code page 1200 = 04B0).
    const std::vector<std::uint8_t> stringTable = Node("040904B0", TextNode, {}, 0, strings);
    const std::vector<std::uint8_t> stringFileInfo = Node("StringFileInfo", TextNode, {}, 0, {stringTable});

    std::vector<std::uint8_t> translation;
    PutWord(translation, 0x0409);
    PutWord(translation, 0x04B0);
    // The value is the two 16-bit words, hence 4 bytes.
    const std::vector<std::uint8_t> var = Node("Translation", BinaryNode, translation, 4, {});
    const std::vector<std::uint8_t> varFileInfo = Node("VarFileInfo", TextNode, {}, 0, {var});

    // The root is a binary node: 13 words make 52 value bytes, and after the 40-byte header and
    // key the first child starts at 92.
    return Node("VS_VERSION_INFO", BinaryNode, fixed, static_cast<std::uint16_t>(fixed.size()),
                {stringFileInfo, varFileInfo});
}
