// The open command through the window (offscreen) until the record list has
// painted, beside the headless OpenAndScanImage of the same image and a plain
// read of the file. Target: the window's open takes at most 1.5 times the
// headless scan.

#include "Application.h"
#include "BenchImages.h"
#include "Dialogs.h"
#include "FileServices.h"
#include "TapeImageBuilder.h"
#include "TapeMain.h"

#include <QEvent>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// The images of the benchmarks, by argument.
const std::string &ImagePath(int64_t which)
{
    // Argument 3 and any value outside 0..3 both select the 1 MiB SIMH image.
    switch (which) {
    case 0: return benchimages::Aws80();
    case 1: return benchimages::Aws32K();
    case 2: return benchimages::Simh80();
    default: return benchimages::Simh1M();
    }
}

const char *const ImageNames[] = {"aws80", "aws32k", "simh80", "simh1m"};

// The time of `cat image > /dev/null`, best of three.
double CatMilliseconds(const std::string &path)
{
    // Only the smallest of the three runs is kept, so a cold first read does not set the baseline.
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(benchimages::CatFile(path));
        best =
            std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Read by TAnswer::OpenFile, so it must be set before the open command is triggered.
int64_t GImage = 0; // the image the open dialog answers with

// Both arrays are indexed by the image number 0..3, filled by BM_HeadlessOpen, and read by
// BM_WindowOpenUntilListShown. Because the headless benchmark is registered first, its values are
// in place when the window benchmark runs. If it was filtered out, GEntries stays 0 and the entry
// check fails.
double GHeadlessSeconds[4] = {};
int64_t GEntries[4] = {};

void BM_HeadlessOpen(benchmark::State &state)
{
    const int64_t which = state.range(0);
    const std::string &path = ImagePath(which);
    auto tape = std::make_unique<TTapeState>();
    TScanHooks hooks;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        OpenAndScanImage(*tape, path, hooks);
        // Inside the timed span the record list is emptied, so each OpenAndScanImage on the reused
        // state starts from an empty list.
        tape->Lines.Clear();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    GEntries[which] = tape->IndexCount;
    // The average seconds per iteration; the window benchmark divides by it.
    GHeadlessSeconds[which] = total / static_cast<double>(state.iterations());
    state.SetLabel(ImageNames[which]);
    state.counters["entries"] = static_cast<double>(tape->IndexCount);
    // The cat baseline is measured after the loop, so it does not add to the scan's time.
    state.counters["cat_ms"] = CatMilliseconds(path);
}

class TAnswer : public TDialogs {
  public:
    void ShowMessage(const std::string &) override {}
    bool Confirm(const std::string &, const std::string &) override { return false; }
    void ShowException(const std::string &message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
    std::optional<std::string> OpenFile(const std::string &, const std::string &, const std::string &) override
    {
        return ImagePath(GImage);
    }
};

// Notes the record list's paints.
class TPaintWatch : public QObject {
  public:
    bool Painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            Painted = true;
        // Returning false lets the paint reach the viewport as usual.
        return false;
    }
};

struct TWindow {
    tapeimage::TempDir Program;
    TAnswer Answer;
    std::unique_ptr<TMainForm> Form;
    TPaintWatch Watch;
    TWindow()
    {
        // The program folder and the dialogs are set before TMainForm is built, so the form sees
        // them from its first use.
        SetProgramFolder(Program.Path());
        SetDialogs(&Answer);
        Form = std::make_unique<TMainForm>();
        Form->show();
        // Paint events arrive at the viewport, not the list widget, so the filter goes on the
        // viewport.
        Form->LBLog->viewport()->installEventFilter(&Watch);
        QCoreApplication::processEvents();
    }
};

TWindow &Window()
{
    // One form is shared by both window benchmarks and built on first use, which comes after
    // TApplication exists in main.
    static TWindow window;
    return window;
}

void BM_WindowOpenUntilListShown(benchmark::State &state)
{
    TWindow &w = Window();
    const int64_t which = state.range(0);
    GImage = which;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        w.Form->MIOpen->Action()->trigger();
        // The open services events once before its scan; the paint that
        // counts is the one of the filled list.
        w.Watch.Painted = false;
        while (!w.Watch.Painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The list must show exactly as many rows as the headless scan found, and it must not be
    // hidden.
    if (w.Form->LBLog->Count() != GEntries[which] || w.Form->LBLog->isHidden())
        state.SkipWithError("the list does not show every entry");
    state.SetLabel(ImageNames[which]);
    state.counters["entries"] = w.Form->LBLog->Count();
    // For example, 150 ms through the window against 100 ms headless gives x_headless = 1.5.
    if (GHeadlessSeconds[which] > 0)
        state.counters["x_headless"] = total / static_cast<double>(state.iterations()) / GHeadlessSeconds[which];
}

void BM_JumpToLastRowAndBack(benchmark::State &state)
{
    TWindow &w = Window();
    // Opens aws80 once, outside the timed loop, without waiting for a paint. The loop then times
    // only scrolling.
    GImage = 0;
    w.Form->MIOpen->Action()->trigger();
    TListBox &list = *w.Form->LBLog;
    for (auto _ : state) {
        list.scrollToBottom();
        // repaint paints synchronously, so the drawing of each scrolled position falls inside the
        // measured time.
        list.viewport()->repaint();
        list.scrollToTop();
        list.viewport()->repaint();
    }
}

} // namespace

// UseRealTime reports wall time, which includes the time spent waiting in event processing.
BENCHMARK(BM_HeadlessOpen)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_WindowOpenUntilListShown)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_JumpToLastRowAndBack)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char **argv)
{
    // Forces the offscreen platform unless the caller chose one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The static window would otherwise be destroyed after main returns, by which time application
    // no longer exists.
    Window().Form.reset(); // before the application goes
    benchmark::Shutdown();
    return 0;
}
