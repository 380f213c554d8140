// The record dump of scanned entries under every combination of the six view
// flags. Read and inflate failures are the dump's normal way out (they go to
// the exception dialog); anything else escaping, a sanitizer report or a
// broken invariant is a crash.

#include "DumpBuilder.h"
#include "MemoryImage.h"
#include "TapeScan.h"

#include <array>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Each data dump clears the whole 1 MiB record buffer, 64 times per entry:
// past this many entries an input costs more than it finds.
constexpr int32_t MaxDumpedEntries = 8;

TViewFlags FlagsOf(unsigned bits)
{
    TViewFlags f;
    f.ShowHex = bits & 1;
    f.ShowOctal = bits & 2;
    f.ShowDecimal = bits & 4;
    f.ShowEBCDIC = bits & 8;
    f.ShowASCII = bits & 16;
    f.ShowCDC = bits & 32;
    return f;
}

std::array<uint8_t, 1048576> recordBuffer;
std::array<uint8_t, 4096> decompressBuffer;

// Dumps one line as the window does: a fallback click sets its flag and
// dumps again, which must then complete.
void Dump(TTapeState &state, int32_t index, TViewFlags flags, TTextLines &lines)
{
    using Result = std::remove_cvref_t<decltype(BuildDump(state, index, flags, recordBuffer.data(),
                                                          decompressBuffer.data(), lines))>;
    try {
        Result result = BuildDump(state, index, flags, recordBuffer.data(), decompressBuffer.data(), lines);
        if (result == Result::ClickShowHex || result == Result::ClickShowOctal) {
            FUZZ_REQUIRE(!flags.ShowHex && !flags.ShowOctal);
            (result == Result::ClickShowHex ? flags.ShowHex : flags.ShowOctal) = true;
            result = BuildDump(state, index, flags, recordBuffer.data(), decompressBuffer.data(), lines);
        }
        FUZZ_REQUIRE(result == Result::Done);
    } catch (const Exception &) {
        // "Read past end of file" or a decompression error: the block
        // information stays, checked below.
    }
    const bool hasEntry = index >= 0 && index < state.IndexCount && state.TapeType != TapeTypeNone;
    if (!hasEntry) {
        FUZZ_REQUIRE(lines.Count() == 0);
        return;
    }
    FUZZ_REQUIRE(lines.Count() >= 8);
    std::string text;
    for (int32_t i = 0; i < lines.Count(); ++i)
        lines.LineText(i, text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    memory_guard::SetLimit(size_t(64) << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static MemoryImage image;
    static TTapeState state;
    const std::string &path = image.Write(data, size);
    state.Lines.Clear();
    TScanHooks hooks;
    OpenAndScanImage(state, path, hooks);

    // An unrecognised image keeps the last scan's count, but has no entries.
    const int32_t count = state.TapeType == TapeTypeNone ? 0 : state.IndexCount;
    std::vector<int32_t> indexes = {-1, count};
    for (int32_t i = 0; i < count && i < MaxDumpedEntries - 1; ++i)
        indexes.push_back(i);
    if (count >= MaxDumpedEntries)
        indexes.push_back(count - 1);

    TTextLines lines;
    for (const int32_t index : indexes)
        for (unsigned bits = 0; bits < 64; ++bits)
            Dump(state, index, FlagsOf(bits), lines);
    return 0;
}
