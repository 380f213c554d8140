#pragma once
// The two tape containers as this program reads them.

#include "EndianUtils.h"
#include "TapeFile.h"

#include <cstddef>
#include <cstdint>

// Container type codes.
inline constexpr int32_t TapeTypeNone = 0; // not recognised
inline constexpr int32_t TapeTypeSIMH = 1; // SIMH/CDC TAP: 32-bit length words
inline constexpr int32_t TapeTypeAWS = 2;  // AWS/HET: 6-byte block headers

// An AWS/HET block header, 6 bytes in file order, little-endian lengths.
struct AWSHeader {
    uint16_t CurLen;  // data bytes after this header
    uint16_t PrevLen; // CurLen of the previous block
    uint8_t Flag[2];  // Flag[0]: kind (high nibble) and compression bits
};
static_assert(sizeof(AWSHeader) == 6, "AWSHeader must match the file layout");

// AWS/HET block kinds: Flag[0] and $F0, compared as a whole.
inline constexpr uint8_t AWSKindMask = 0xF0;
inline constexpr uint8_t AWSKindStart = 0x80;
inline constexpr uint8_t AWSKindMiddle = 0x00;
inline constexpr uint8_t AWSKindEnd = 0x20;
inline constexpr uint8_t AWSKindFull = 0xA0;
inline constexpr uint8_t AWSKindTapeMark = 0x40;
inline constexpr uint8_t AWSKindEndVol = 0xE0;
inline constexpr uint8_t AWSFlagBZip = 0x02;
inline constexpr uint8_t AWSFlagZLib = 0x01;

// SIMH/CDC TAP words.
inline constexpr uint32_t SIMHTapeMark = 0;
inline constexpr uint32_t SIMHEraseGap = 0xFFFFFFFEu;
inline constexpr uint32_t SIMHEndOfMedium = 0xFFFFFFFFu;
inline constexpr uint32_t SIMHMarkerMask = 0xFF000000u; // any of these bits: a marker
inline constexpr uint32_t SIMHValueMask = 0x00FFFFFFu;

// Reads the block header at the file's position: its 6 bytes straight into
// header, then both lengths brought into host order in place.
inline void ReadAWSHeader(TapeFile &file, AWSHeader &header)
{
    file.Read(&header, sizeof header);
    header.PrevLen = LEToHost16(header.PrevLen);
    header.CurLen = LEToHost16(header.CurLen);
}

// Reads the 32-bit word at the file's position, in host order.
inline uint32_t ReadSIMHWord(TapeFile &file)
{
    uint32_t word;
    file.Read(&word, sizeof word);
    return LEToHost32(word);
}

// Recognises the container of an open image by its content. Never raises for
// any content; the file position on return equals the position on entry.
int32_t DetectTapeType(TapeFile &file);
