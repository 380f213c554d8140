#pragma once
// The entry scan: one step per entry, and the loop of the open command that
// needs no window (open, detect, size the index, scan, report the failure).

#include "RecordLines.h"
#include "TapeFile.h"
#include "TapeFormats.h"
#include "TapeIndex.h"

#include <cstdint>
#include <string>

// The open image and what the scan made of it.
struct TTapeState {
    TapeFile File;
    bool FileIsOpen = false;
    int64_t TapePosition = 0;
    int32_t TapeType = TapeTypeNone;
    AWSHeader Header{};
    TTapeIndexArray TapeIndex;
    int32_t IndexCount = 0;
    TRecordLines Lines{TapeIndex};

    // Appends a text line with TapePosition as its value.
    void AddLogLine(const std::string &text) { Lines.AddText(text, TapePosition); }
};

// Reads the entry at the file position into TapeIndex[index], adds its line,
// moves to the next entry and adds 1 to index. Raises on failure, leaving
// index unchanged.
void ScanTapeEntry(TTapeState &state, int32_t &index);

// The six view flags.
struct TViewFlags {
    bool ShowHex = false;
    bool ShowOctal = false;
    bool ShowDecimal = false;
    bool ShowEBCDIC = false;
    bool ShowASCII = false;
    bool ShowCDC = false;
    bool operator==(const TViewFlags &) const = default;
};

// The View options an open sets for a recognised container; false for none.
bool ViewDefaults(int32_t tapeType, TViewFlags &flags);

// What the window does around the scan.
class TScanHooks {
  public:
    virtual ~TScanHooks() = default;
    // The container was recognised; set the View options to these.
    virtual void Recognised(const TViewFlags &) {}
    // The scan loop starts (the window hides its list).
    virtual void ScanStarting() {}
    // Every 200th loop turn.
    virtual void Progress() {}
};

inline constexpr size_t TapeIndexStartLength = 100000;

// Closes the previous image, opens fileName read-only, detects its container,
// sets the View defaults through hooks and scans every entry. Any failure
// ends with one last line "Error: " + message; nothing is raised for it.
void OpenAndScanImage(TTapeState &state, const std::string &fileName, TScanHooks &hooks);
