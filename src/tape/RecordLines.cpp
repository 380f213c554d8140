/*
 * Turns the record list's stored codes into display text on demand. An entry line is a kind and a
 * 24-bit value, read together with the index element of the same number. A text line keeps its
 * string and associated value in FTexts, and its code points there. Clear empties both tables; the
 * index is only read here.
 */
#include "RecordLines.h"

#include <charconv>
#include <cstdio>

void AppendDotted(std::string &out, int64_t value, int width)
{
    // 24 bytes hold the longest int64 text, which is 20 characters with the sign; 42 at width 5
    // gives "...42".
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    const int length = static_cast<int>(result.ptr - digits);
    if (length < width)
        out.append(static_cast<size_t>(width - length), '.');
    out.append(digits, static_cast<size_t>(length));
}

void TRecordLines::Clear()
{
    FCount = 0;
    FCodes.SetLength(0);
    FTexts.clear();
}

void TRecordLines::Grow()
{
    // Geometric growth; the reserved storage never moves.
    const size_t length = FCodes.Length();
    // The first growth gives 65536 codes and later ones double the length, so 65536 becomes
    // 131072.
    FCodes.SetLength(length < 65536 ? 65536 : length * 2);
}

void TRecordLines::AddText(std::string_view text, int64_t object)
{
    FTexts.emplace_back(std::string(text), object);
    if (FCount == FCodes.Length())
        Grow();
    // This tests FCount against the full length, so a text line may take the slot that
    // AddEntryLine keeps free.
    FCodes[FCount++] = Code(KindText, static_cast<uint32_t>(FTexts.size() - 1));
}

int64_t TRecordLines::Object(int32_t i) const
{
    const uint32_t code = FCodes[static_cast<size_t>(i)];
    // Text lines return the value given to AddText; entry lines return their index element's
    // offset.
    if (KindOf(code) == KindText)
        return FTexts[ValueOf(code)].second;
    return FIndex[static_cast<size_t>(i)].Offset;
}

namespace {

void AppendNumbers(std::string &out, int32_t line, const TTapeIndex &entry)
{
    out += " B.";
    AppendDotted(out, line, 5);
    out += " F.";
    AppendDotted(out, entry.FileNo, 3);
    out += " R.";
    AppendDotted(out, entry.RecordNo, 5);
}

} // namespace

void TRecordLines::LineText(int32_t i, std::string &out) const
{
    out.clear();
    const uint32_t code = FCodes[static_cast<size_t>(i)];
    const uint32_t value = ValueOf(code);
    switch (KindOf(code)) {
    case KindAWSData: {
        static const char *const words[4] = {"Start", "Middle", "End", "Full"};
        AppendNumbers(out, i, FIndex[static_cast<size_t>(i)]);
        out += ' ';
        // Bits 16 and 17 pick the part, so value 0x30200 gives " Full(512)".
        out += words[(value >> AWSPartShift) & AWSPartMask];
        if (value & AWSBZipBit)
            out += "-BZip";
        if (value & AWSZLibBit)
            out += "-ZLib";
        out += '(';
        AppendDotted(out, value & AWSLengthMask, 0);
        out += ')';
        break;
    }
    case KindTapeMark: out = "-------TAPE MARK-------"; break;
    case KindEndVol: out = "EndVol"; break;
    case KindEraseGap: out = "-------GAP ERASE-------"; break;
    case KindEndOfMedium: out = "-----END OF MEDIUM-----"; break;
    case KindMetadata: {
        char text[32];
        std::snprintf(text, sizeof text, "(Metadata) 0x%06X", value);
        out = text;
        break;
    }
    case KindSIMHData:
        AppendNumbers(out, i, FIndex[static_cast<size_t>(i)]);
        out += " L.";
        AppendDotted(out, value, 0);
        break;
    case KindText: out = FTexts[value].first; break;
    }
}
