#pragma once
// The record list's lines. An entry line is stored as one 32-bit code and
// made into text on demand from the code and the index element of the same
// number; other lines (the final "Error: " line) are kept as text.

#include "LineSource.h"
#include "ReservedArray.h"
#include "TapeIndex.h"

#include <string>
#include <string_view>
#include <vector>

class TRecordLines : public TLineSource {
  public:
    // Line codes: kind in the top byte, a 24-bit value below it.
    enum Kind : uint32_t {
        KindAWSData = 1, // value: length, part and compression bits, below
        KindTapeMark = 2,
        KindEndVol = 3,
        KindEraseGap = 4,
        KindEndOfMedium = 5,
        KindMetadata = 6, // value: the marker's 24 bits
        KindSIMHData = 7, // value: the record length
        KindText = 8,     // value: position in the text table
    };
    static constexpr unsigned KindShift = 24;
    static constexpr uint32_t ValueMask = 0xFFFFFF;
    static constexpr uint32_t Code(Kind kind, uint32_t value) { return kind << KindShift | (value & ValueMask); }
    static constexpr uint32_t KindOf(uint32_t code) { return code >> KindShift; }
    static constexpr uint32_t ValueOf(uint32_t code) { return code & ValueMask; }

    // The value of an AWS data line: the block length, which part of a
    // record the block holds, and its compression bits.
    enum AWSPart : uint32_t { PartStart = 0, PartMiddle = 1, PartEnd = 2, PartFull = 3 };
    static constexpr uint32_t AWSLengthMask = 0xFFFF;
    static constexpr unsigned AWSPartShift = 16;
    static constexpr uint32_t AWSPartMask = 3;
    static constexpr uint32_t AWSBZipBit = 1u << 18;
    static constexpr uint32_t AWSZLibBit = 1u << 19;

    explicit TRecordLines(const TTapeIndexArray &index) : FIndex(index) {}

    void Clear();
    // Adds the line of index element Count(), whose fields are already set.
    void AddEntryLine(uint32_t code)
    {
        // One slot always stays free, so the line reporting a failed growth
        // (out of memory) fits without growing.
        if (FCount + 1 >= FCodes.Length())
            Grow();
        FCodes[FCount++] = code;
    }
    // Adds a line of plain text with its associated value.
    void AddText(std::string_view text, int64_t object);

    int32_t Count() const override { return static_cast<int32_t>(FCount); }
    void LineText(int32_t i, std::string &out) const override;
    std::string Line(int32_t i) const
    {
        std::string text;
        LineText(i, text);
        return text;
    }
    // The value associated with line i: the offset of its entry.
    int64_t Object(int32_t i) const;

  private:
    void Grow();

    const TTapeIndexArray &FIndex;
    ReservedArray<uint32_t> FCodes;
    size_t FCount = 0;
    std::vector<std::pair<std::string, int64_t>> FTexts;
};

// The decimal text of value, filled on the left with '.' to width; never cut.
void AppendDotted(std::string &out, int64_t value, int width);
