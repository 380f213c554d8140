/*
 * Wraps a scan for the tests: the image goes into a fresh temporary file, OpenAndScanImage fills a
 * TTapeState held on the heap, and the lines and index entries come back for checks.
 */
#pragma once
#include "TapeImageBuilder.h"
#include "TapeScan.h"

#include <memory>
#include <string>
#include <vector>

// Writes an image, opens and scans it as the open command does.
struct ScannedImage {
    tapeimage::TempDir dir;
    std::unique_ptr<TTapeState> state = std::make_unique<TTapeState>();
    // path is declared after dir, and members initialise in that order, so dir exists when File is
    // called.
    std::string path = dir.File("image.tap");

    explicit ScannedImage(const tapeimage::Bytes &image)
    {
        tapeimage::WriteFile(path, image);
        Rescan();
    }
    void Rescan()
    {
        TScanHooks hooks;
        OpenAndScanImage(*state, path, hooks);
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < state->Lines.Count(); ++i)
            lines.push_back(state->Lines.Line(i));
        return lines;
    }
    const TTapeIndex &Entry(int32_t i) const { return state->TapeIndex[static_cast<size_t>(i)]; }
};
