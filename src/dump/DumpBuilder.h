#pragma once
// The record dump without the window: renders one entry of the record index
// as text lines (block information, hexadecimal section with its decompressed
// part, CDC 60-bit word section). TMainForm::DumpRecord calls BuildDump and
// hands the lines to its dump list.

#include "TapeScan.h"
#include "TextLines.h"

#include <cstddef>
#include <cstdint>

// The record buffer: a dump reads at most this many bytes of a record.
inline constexpr size_t RecordBufferSize = 1048576;
// The inflated data shown of a compressed block.
inline constexpr size_t DecompressBufferSize = 4096;

// CDC central-memory words.
inline constexpr uint32_t BitsPerWord = 60;
inline constexpr uint32_t WordsPerLine = 2;

enum class TDumpOutcome {
    Done,
    // Neither ShowHex nor ShowOctal is set: the window clicks the View item,
    // whose handler sets the flag and dumps again. Nothing was added after
    // the block information.
    ClickShowHex,
    ClickShowOctal,
};

// Empties out and fills it with the dump of entry index. recordBuffer holds
// RecordBufferSize bytes, decompressBuffer DecompressBufferSize. Read and
// decompression failures raise (EInOutError, Edecompressionerror); the lines
// added before stay in out.
TDumpOutcome BuildDump(TTapeState &state, int32_t index, const TViewFlags &flags, unsigned char *recordBuffer,
                       unsigned char *decompressBuffer, TTextLines &out);

// Appends the CDC section of the len bytes at record: the bytes as one bit
// stream cut into 60-bit words, two to a line, in octal, with the display
// code column when flags.ShowCDC.
void AddCDCSection(const unsigned char *record, size_t len, const TViewFlags &flags, TTextLines &out);
