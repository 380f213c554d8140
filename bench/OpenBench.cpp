// The open command on an image of ten million 80-byte AWS blocks, through the
// window (offscreen) until the record list has painted, beside the headless
// OpenAndScanImage of the same image. Target: the window's open takes at
// most 1.5 times the headless scan.

#include "Application.h"
#include "Dialogs.h"
#include "FileServices.h"
#include "TapeImageBuilder.h"
#include "TapeMain.h"

#include <QEvent>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace
{

constexpr int64_t Entries = 10'000'000;

// The image file, written once.
const std::string &ImagePath()
{
    static tapeimage::TempDir dir;
    static const std::string path = [] {
        const std::string file = dir.File("big.aws");
        const tapeimage::Bytes card = tapeimage::Counting(80);
        const tapeimage::Bytes first = tapeimage::Builder().AwsFull(card).Image();
        const tapeimage::Bytes two = tapeimage::Builder().AwsFull(card).AwsFull(card).Image();
        const tapeimage::Bytes block(two.begin() + static_cast<long>(first.size()), two.end()); // PrevLen 80
        FILE *out = std::fopen(file.c_str(), "wb");
        std::fwrite(first.data(), 1, first.size(), out);
        tapeimage::Bytes chunk;
        for (int i = 0; i < 10000; ++i)
            chunk.insert(chunk.end(), block.begin(), block.end());
        for (int64_t written = 1; written < Entries; written += 10000) {
            const int64_t n = std::min<int64_t>(10000, Entries - written);
            std::fwrite(chunk.data(), 1, static_cast<size_t>(n) * block.size(), out);
        }
        std::fclose(out);
        return file;
    }();
    return path;
}

double GHeadlessSeconds = 0;

void BM_HeadlessOpen(benchmark::State &state)
{
    const std::string &path = ImagePath();
    auto tape = std::make_unique<TTapeState>();
    TScanHooks hooks;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        OpenAndScanImage(*tape, path, hooks);
        tape->Lines.Clear();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (tape->IndexCount != Entries)
        state.SkipWithError("the scan did not read every entry");
    GHeadlessSeconds = total / static_cast<double>(state.iterations());
    state.counters["entries"] = static_cast<double>(tape->IndexCount);
}

class TAnswer : public TDialogs
{
  public:
    void ShowMessage(const std::string &) override {}
    bool Confirm(const std::string &, const std::string &) override { return false; }
    void ShowException(const std::string &message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
    std::optional<std::string> OpenFile(const std::string &, const std::string &, const std::string &) override
    {
        return ImagePath();
    }
};

// Notes the record list's paints.
class TPaintWatch : public QObject
{
  public:
    bool Painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            Painted = true;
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
        SetProgramFolder(Program.Path());
        SetDialogs(&Answer);
        Form = std::make_unique<TMainForm>();
        Form->show();
        Form->LBLog->viewport()->installEventFilter(&Watch);
        QCoreApplication::processEvents();
    }
};

TWindow &Window()
{
    static TWindow window;
    return window;
}

void BM_WindowOpenUntilListShown(benchmark::State &state)
{
    TWindow &w = Window();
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
    if (w.Form->LBLog->Count() != Entries || w.Form->LBLog->isHidden())
        state.SkipWithError("the list does not show every entry");
    state.counters["entries"] = w.Form->LBLog->Count();
    if (GHeadlessSeconds > 0)
        state.counters["x_headless"] = total / static_cast<double>(state.iterations()) / GHeadlessSeconds;
}

void BM_JumpToLastRowAndBack(benchmark::State &state)
{
    TWindow &w = Window();
    if (w.Form->LBLog->Count() != Entries)
        w.Form->MIOpen->Action()->trigger();
    TListBox &list = *w.Form->LBLog;
    for (auto _ : state) {
        list.scrollToBottom();
        list.viewport()->repaint();
        list.scrollToTop();
        list.viewport()->repaint();
    }
}

} // namespace

BENCHMARK(BM_HeadlessOpen)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_WindowOpenUntilListShown)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_JumpToLastRowAndBack)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Window().Form.reset(); // before the application goes
    benchmark::Shutdown();
    return 0;
}
