// Detection and the open command's scan loop over arbitrary bytes. Beyond the
// sanitizers' own checks, every input must leave a record list that the
// window could show: entry lines, then at most one "Error: " line, with the
// index and the lines agreeing.

#include "MemoryImage.h"
#include "TapeScan.h"

#include <string>

namespace {

struct Hooks : TScanHooks {
    int recognised = 0;
    TViewFlags flags;
    void Recognised(const TViewFlags &f) override
    {
        ++recognised;
        flags = f;
    }
};

bool IsErrorLine(const std::string &line)
{
    return line.compare(0, 7, "Error: ") == 0;
}

void CheckScan(TTapeState &state, const Hooks &hooks, size_t size)
{
    FUZZ_REQUIRE(state.FileIsOpen);
    const int32_t lines = state.Lines.Count();
    const int32_t count = state.IndexCount;
    std::string text;
    bool error = false;
    for (int32_t i = 0; i < lines; ++i) {
        state.Lines.LineText(i, text);
        FUZZ_REQUIRE(!text.empty());
        if (IsErrorLine(text)) {
            FUZZ_REQUIRE(i == lines - 1);
            error = true;
        }
    }

    if (state.TapeType == TapeTypeNone) {
        FUZZ_REQUIRE(lines == 1 && state.Lines.Line(0) == "Error: AWS Headers do not match - try next");
        FUZZ_REQUIRE(hooks.recognised == 0); // the index stays as the last scan left it
        return;
    }
    FUZZ_REQUIRE(state.TapeType == TapeTypeAWS || state.TapeType == TapeTypeSIMH);
    TViewFlags defaults;
    FUZZ_REQUIRE(ViewDefaults(state.TapeType, defaults));
    FUZZ_REQUIRE(hooks.recognised == 1 && hooks.flags == defaults);

    // Entry lines, then at most a SIMH record whose trailer is cut and the
    // error line; a scan without error has one line per entry.
    FUZZ_REQUIRE(count >= 0 && count <= lines);
    FUZZ_REQUIRE(lines <= count + (error ? 2 : 0));
    if (lines == count + 2)
        FUZZ_REQUIRE(state.TapeType == TapeTypeSIMH);
    if (!error)
        FUZZ_REQUIRE(state.File.Position() >= static_cast<int64_t>(size));
    // Every entry takes at least its 4- or 6-byte word or header.
    FUZZ_REQUIRE(static_cast<size_t>(count) <= size / 4);

    for (int32_t i = 0; i < count; ++i) {
        const TTapeIndex &e = state.TapeIndex[static_cast<size_t>(i)];
        FUZZ_REQUIRE(e.ItemId == i && e.RootRecord == i);
        FUZZ_REQUIRE(e.Offset >= 0 && e.Offset < static_cast<int64_t>(size));
        FUZZ_REQUIRE(state.Lines.Object(i) == e.Offset);
        FUZZ_REQUIRE(e.FileNo >= 1);
        if (i > 0) {
            const TTapeIndex &p = state.TapeIndex[static_cast<size_t>(i) - 1];
            FUZZ_REQUIRE(e.Offset > p.Offset);
            FUZZ_REQUIRE(e.FileNo == p.FileNo + (p.TapeMark ? 1 : 0));
        }
    }

    // Detection only peeks: from any position it gives the same answer and
    // leaves the position where it was.
    const int64_t position = static_cast<int64_t>(size / 2);
    state.File.Seek(position);
    FUZZ_REQUIRE(DetectTapeType(state.File) == state.TapeType);
    FUZZ_REQUIRE(state.File.Position() == position);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Keeps the index reservation of each state small; the inputs are tiny.
    memory_guard::SetLimit(size_t(64) << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static MemoryImage image;
    // One state for all inputs, as the window keeps one: every open reuses
    // the index and empties the record list first.
    static TTapeState state;
    const std::string &path = image.Write(data, size);
    state.Lines.Clear();
    Hooks hooks;
    OpenAndScanImage(state, path, hooks);
    CheckScan(state, hooks, size);
    return 0;
}
