// The record dump through the window (offscreen): TMainForm::DumpRecord of a
// 1 MiB SIMH record with the hexadecimal section, both character columns and
// the CDC section (about 135,000 lines) until LBDump has repainted.
// Target: 100 ms.

#include "Dialogs.h"
#include "FileServices.h"
#include "TapeImageBuilder.h"
#include "TapeMain.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

class TNoBoxes : public TDialogs {
  public:
    void ShowMessage(const std::string &) override {}
    bool Confirm(const std::string &, const std::string &) override { return false; }
    void ShowException(const std::string &message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
    std::optional<std::string> OpenFile(const std::string &, const std::string &, const std::string &) override
    {
        return std::nullopt;
    }
};

void BM_WindowDumpMegabyteRecord(benchmark::State &state)
{
    tapeimage::TempDir dir;
    const std::string image = dir.File("mega.tap");
    tapeimage::Builder().SimhRecord(tapeimage::Counting(1048576, 7)).WriteTo(image);
    TNoBoxes boxes;
    TDialogs *previous = SetDialogs(&boxes);
    SetProgramFolder(dir.Path() + "/");
    // Opened from the command line at the first showing.
    SetParams(std::vector<std::string>{dir.File("kelvador"), image});
    auto form = std::make_unique<TMainForm>();
    form->resize(921, 508);
    form->show();
    // A SIMH open shows the CDC section; add the hexadecimal section with both columns.
    form->MIShowHex->Click();
    form->MIASCIIText->Click();
    form->LBLog->SetItemIndex(0);
    for (auto _ : state) {
        form->DumpRecord(form->LBLog->ItemIndex());
        form->LBDump->viewport()->repaint();
    }
    if (form->LBDump->Count() < 130000)
        state.SkipWithError("the dump list does not show the whole dump");
    state.counters["lines"] = form->LBDump->Count();
    form.reset();
    SetParams(std::vector<std::string>{});
    SetProgramFolder("");
    SetDialogs(previous);
}
BENCHMARK(BM_WindowDumpMegabyteRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
