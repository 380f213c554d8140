// The record dump of the largest record a dump reads: 1 MiB of a SIMH image
// with the hexadecimal section, both character columns and the CDC section
// (about 135,000 lines). Target: 100 ms.

#include "BenchImages.h"
#include "DumpBuilder.h"
#include "TapeImageBuilder.h"
#include "TapeScan.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr TViewFlags Everything{
    .ShowHex = true, .ShowOctal = true, .ShowDecimal = false, .ShowEBCDIC = true, .ShowASCII = true, .ShowCDC = true};

struct MegabyteRecord {
    tapeimage::TempDir dir;
    std::unique_ptr<TTapeState> state = std::make_unique<TTapeState>();
    std::vector<unsigned char> record = std::vector<unsigned char>(RecordBufferSize);
    std::vector<unsigned char> decompress = std::vector<unsigned char>(DecompressBufferSize);

    MegabyteRecord()
    {
        const std::string path = dir.File("mega.tap");
        tapeimage::Builder().SimhRecord(tapeimage::Counting(RecordBufferSize, 7)).WriteTo(path);
        TScanHooks hooks;
        OpenAndScanImage(*state, path, hooks);
    }
    void Dump(TTextLines &out) { BuildDump(*state, 0, Everything, record.data(), decompress.data(), out); }
};

// The window keeps its line store from one dump to the next.
void BM_DumpMegabyteRecord(benchmark::State &bench)
{
    MegabyteRecord image;
    TTextLines out;
    for (auto _ : bench) {
        image.Dump(out);
        benchmark::DoNotOptimize(out.Count());
    }
    bench.counters["lines"] = out.Count();
}
BENCHMARK(BM_DumpMegabyteRecord)->Unit(benchmark::kMillisecond);

// The first dump after start, into an empty line store.
void BM_DumpMegabyteRecordFreshLines(benchmark::State &bench)
{
    MegabyteRecord image;
    for (auto _ : bench) {
        TTextLines out;
        image.Dump(out);
        benchmark::DoNotOptimize(out.Count());
    }
}
BENCHMARK(BM_DumpMegabyteRecordFreshLines)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The first record of each benchmark image, with the View defaults of its
// container, as a click on its line dumps it.
void BM_DumpFirstRecord(benchmark::State &bench)
{
    const std::string *paths[] = {&benchimages::Aws80(), &benchimages::Aws32K(), &benchimages::Simh80(),
                                  &benchimages::Simh1M()};
    const char *const names[] = {"aws80", "aws32k", "simh80", "simh1m"};
    const int64_t which = bench.range(0);
    auto state = std::make_unique<TTapeState>();
    TScanHooks hooks;
    OpenAndScanImage(*state, *paths[which], hooks);
    TViewFlags flags;
    ViewDefaults(state->TapeType, flags);
    std::vector<unsigned char> record(RecordBufferSize), decompress(DecompressBufferSize);
    TTextLines out;
    for (auto _ : bench) {
        BuildDump(*state, 0, flags, record.data(), decompress.data(), out);
        benchmark::DoNotOptimize(out.Count());
    }
    bench.SetLabel(names[which]);
    bench.counters["lines"] = out.Count();
}
BENCHMARK(BM_DumpFirstRecord)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
