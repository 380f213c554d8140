#include "DumpCodes.h"

#include "Exceptions.h"

#include <bzlib.h>
#include <zlib.h>

// Sizes left to the literals: a row of the wrong length fails to compile
// against the declarations.
const char HexDigits[] = "0123456789ABCDEF";

// One row per high nibble. Code page 037 characters that are printable ASCII
// show as themselves, except $79, $B0, $BA and $BB; $5F, $6A and $B9 show a
// near ASCII character; everything else shows '.'.
const char EBCDICTable[] = "................"  // $0x
                           "................"  // $1x
                           "................"  // $2x
                           "................"  // $3x
                           " .........."       // $4x: $40 space
                           ".<(+|"             //      $4B is the full stop
                           "&.........!$*);^"  // $5x
                           "-/........|,%_>?"  // $6x
                           "..........:#@'=\"" // $7x
                           ".abcdefghi......"  // $8x
                           ".jklmnopqr......"  // $9x
                           ".~stuvwxyz......"  // $Ax
                           ".........`......"  // $Bx
                           "{ABCDEFGHI......"  // $Cx
                           "}JKLMNOPQR......"  // $Dx
                           "\\.STUVWXYZ......" // $Ex
                           "0123456789......"; // $Fx

const char DisplayCodeTable[] = ":ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-*/()$= ,.#[]%\"_!&'?<>@\\^;";

namespace {

constexpr char OctalDigits[] = "01234567";

// Digit values for the pair walks; -1 for anything that is no digit.
struct DigitTable {
    int8_t Value[256];
};

constexpr DigitTable MakeDigits(int base)
{
    DigitTable t{};
    for (int c = 0; c < 256; ++c)
        t.Value[c] = -1;
    for (int d = 0; d < 10 && d < base; ++d)
        t.Value['0' + d] = static_cast<int8_t>(d);
    if (base == 16) {
        for (int d = 0; d < 6; ++d) {
            t.Value['a' + d] = static_cast<int8_t>(10 + d);
            t.Value['A' + d] = static_cast<int8_t>(10 + d);
        }
    }
    return t;
}

constexpr DigitTable HexValues = MakeDigits(16);
constexpr DigitTable OctalValues = MakeDigits(8);

// Reads text two digits at a time: a pair of digits gives map(value); a lone
// digit at the very end gives map(its value); anything else is stepped over.
template <int Shift, class Map>
void PairWalk(std::string &out, std::string_view text, const DigitTable &digits, Map map)
{
    const size_t n = text.size();
    if (n < 2)
        return;
    const size_t base = out.size();
    out.resize(base + n / 2 + 1);
    char *w = out.data() + base;
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    size_t i = 0;
    while (i < n) {
        const int a = digits.Value[p[i]];
        if (i + 1 < n) {
            const int b = digits.Value[p[i + 1]];
            if (a >= 0 && b >= 0) {
                *w++ = map(a << Shift | b);
                i += 2;
                continue;
            }
        } else if (a >= 0) {
            *w++ = map(a);
            break;
        }
        ++i;
    }
    out.resize(static_cast<size_t>(w - out.data()));
}

const char *ZlibText(int status)
{
    switch (status) {
    case Z_NEED_DICT: return "need dictionary";
    case Z_STREAM_ERROR: return "stream error";
    case Z_DATA_ERROR: return "data error";
    case Z_MEM_ERROR: return "insufficient memory";
    case Z_BUF_ERROR: return "buffer error";
    case Z_VERSION_ERROR: return "incompatible version";
    default: return "file error";
    }
}

} // namespace

void AppendBytesToHex(std::string &out, const unsigned char *data, size_t count)
{
    if (count == 0)
        return;
    const size_t base = out.size();
    out.resize(base + HexTextLength(count));
    char *w = out.data() + base;
    size_t n = 0;
    for (; n + 4 < count; n += 4) {
        for (size_t j = 0; j < 4; ++j) {
            *w++ = HexDigits[data[n + j] >> 4];
            *w++ = HexDigits[data[n + j] & 0xF];
        }
        *w++ = '.';
    }
    for (; n < count; ++n) {
        *w++ = HexDigits[data[n] >> 4];
        *w++ = HexDigits[data[n] & 0xF];
    }
}

void AppendBytesToOctal(std::string &out, const unsigned char *data, size_t count, int32_t &leftover)
{
    if (count == 0)
        return;
    leftover = static_cast<int32_t>((8 * count) % 3);
    const size_t digits = 8 * count / 3;
    const size_t base = out.size();
    out.resize(base + digits + digits / 4);
    char *w = out.data() + base;
    // Three bytes are 24 bits, 8 digits: two whole groups, so every group
    // starts on a three-byte boundary.
    size_t n = 0;
    for (; n + 3 <= count; n += 3) {
        const uint32_t v = uint32_t(data[n]) << 16 | uint32_t(data[n + 1]) << 8 | data[n + 2];
        for (int d = 0; d < 8; ++d) {
            *w++ = OctalDigits[(v >> (21 - 3 * d)) & 7];
            if (d == 3 || d == 7)
                *w++ = '.';
        }
    }
    // A last one or two bytes give 2 or 5 digits; the missing bits are zero
    // and never reach a digit.
    const size_t rest = count - n;
    if (rest > 0) {
        uint32_t v = uint32_t(data[n]) << 16;
        if (rest == 2)
            v |= uint32_t(data[n + 1]) << 8;
        const int last = rest == 1 ? 2 : 5;
        for (int d = 0; d < last; ++d) {
            *w++ = OctalDigits[(v >> (21 - 3 * d)) & 7];
            if (d == 3)
                *w++ = '.';
        }
    }
}

void AppendHexToEBCDIC(std::string &out, std::string_view text)
{
    PairWalk<4>(out, text, HexValues, [](int v) { return EBCDICTable[v]; });
}

void AppendHexToASCII(std::string &out, std::string_view text)
{
    PairWalk<4>(out, text, HexValues, [](int v) { return v >= 32 && v <= 126 ? static_cast<char>(v) : '.'; });
}

void AppendOctalToDisplayCode(std::string &out, std::string_view text)
{
    PairWalk<3>(out, text, OctalValues, [](int v) { return DisplayCodeTable[v]; });
}

std::string BytesToHex(const unsigned char *Data, uint16_t Start, uint16_t Count)
{
    std::string text;
    if (Count == 0 || Start + Count > 65536)
        return text;
    AppendBytesToHex(text, Data + Start, Count);
    return text;
}

std::string BytesToOctal(const unsigned char *Data, uint16_t Start, uint16_t Count, int32_t &Leftover)
{
    std::string text;
    if (Count == 0 || Start + Count > 65536)
        return text;
    AppendBytesToOctal(text, Data + Start, Count, Leftover);
    return text;
}

std::string HexToEBCDIC(std::string_view Text)
{
    std::string out;
    AppendHexToEBCDIC(out, Text);
    return out;
}

std::string HexToASCII(std::string_view Text)
{
    std::string out;
    AppendHexToASCII(out, Text);
    return out;
}

std::string OctalToDisplayCode(std::string_view Text)
{
    std::string out;
    AppendOctalToDisplayCode(out, Text);
    return out;
}

std::string IntToOctal(uint32_t Value)
{
    char digits[11];
    char *p = digits + sizeof digits;
    do {
        *--p = OctalDigits[Value & 7];
        Value >>= 3;
    } while (Value != 0);
    return std::string(p, static_cast<size_t>(digits + sizeof digits - p));
}

bool ZlibConvert(const unsigned char *Src, uint32_t SrcLen, unsigned char *Dst, uint32_t &DstLen, bool Compress)
{
    if (Compress) {
        uLongf size = DstLen;
        const int status = compress2(Dst, &size, Src, SrcLen, Z_BEST_COMPRESSION);
        if (status != Z_OK)
            throw Edecompressionerror(ZlibText(status));
        DstLen = static_cast<uint32_t>(size);
        return true;
    }
    if (DstLen == 0)
        return true;
    z_stream z{};
    int status = inflateInit(&z);
    if (status != Z_OK)
        throw Edecompressionerror(ZlibText(status));
    z.next_in = const_cast<unsigned char *>(Src);
    z.avail_in = SrcLen;
    z.next_out = Dst;
    z.avail_out = DstLen;
    // Stop at the stream's end or when Dst is full; output past DstLen is
    // simply not made. Input that ends before either gives Z_BUF_ERROR.
    while (z.avail_out > 0) {
        status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_STREAM_END)
            break;
        if (status != Z_OK) {
            inflateEnd(&z);
            throw Edecompressionerror(ZlibText(status));
        }
    }
    DstLen -= z.avail_out;
    inflateEnd(&z);
    return true;
}

void Bzip2Convert(const unsigned char *Src, uint32_t SrcLen, unsigned char *Dst, uint32_t &DstLen)
{
    if (DstLen == 0)
        return;
    bz_stream b{};
    int status = BZ2_bzDecompressInit(&b, 0, 0);
    if (status != BZ_OK)
        throw Edecompressionerror(status == BZ_MEM_ERROR ? "insufficient memory" : "stream error");
    b.next_in = const_cast<char *>(reinterpret_cast<const char *>(Src));
    b.avail_in = SrcLen;
    b.next_out = reinterpret_cast<char *>(Dst);
    b.avail_out = DstLen;
    const char *error = nullptr;
    while (b.avail_out > 0) {
        const unsigned inBefore = b.avail_in;
        const unsigned outBefore = b.avail_out;
        status = BZ2_bzDecompress(&b);
        if (status == BZ_STREAM_END)
            break;
        if (status == BZ_DATA_ERROR || status == BZ_DATA_ERROR_MAGIC) {
            error = "data error";
            break;
        }
        if (status != BZ_OK) {
            error = status == BZ_MEM_ERROR ? "insufficient memory" : "stream error";
            break;
        }
        // libbz2 reports a stream that needs more input as BZ_OK without
        // progress.
        if (b.avail_in == inBefore && b.avail_out == outBefore) {
            error = "buffer error";
            break;
        }
    }
    const uint32_t left = b.avail_out;
    BZ2_bzDecompressEnd(&b);
    if (error)
        throw Edecompressionerror(error);
    DstLen -= left;
}
