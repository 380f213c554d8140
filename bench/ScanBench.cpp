// The headless scan of large images beside a plain read of the same file.
#include "BenchImages.h"
#include "TapeScan.h"

#include <benchmark/benchmark.h>

namespace {

// Each iteration builds a fresh TTapeState, so the timing includes setting up and releasing the
// state.
void Scan(benchmark::State &state, const std::string &path)
{
    int64_t entries = 0;
    size_t memory = 0;
    for (auto _ : state) {
        TTapeState tape;
        TScanHooks hooks;
        OpenAndScanImage(tape, path, hooks);
        entries = tape.IndexCount;
        // Memory is sampled while the scanned state is still alive, before it goes out of scope.
        memory = memory_guard::InUse();
        benchmark::DoNotOptimize(tape.IndexCount);
    }
    const int64_t bytes = benchimages::FileSize(path);
    state.SetItemsProcessed(state.iterations() * entries);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["entries"] = static_cast<double>(entries);
    // For example, 860 MB in use over 10 million entries gives 86 bytes per entry. A scan with no
    // entries reports 0 instead of dividing by zero.
    state.counters["bytes_per_entry"] = entries ? static_cast<double>(memory) / static_cast<double>(entries) : 0;
}

void Cat(benchmark::State &state, const std::string &path)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(benchimages::CatFile(path));
    state.SetBytesProcessed(state.iterations() * benchimages::FileSize(path));
}

void BM_ScanAws80(benchmark::State &state)
{
    Scan(state, benchimages::Aws80());
}
void BM_CatAws80(benchmark::State &state)
{
    Cat(state, benchimages::Aws80());
}
void BM_ScanAws32K(benchmark::State &state)
{
    Scan(state, benchimages::Aws32K());
}
void BM_CatAws32K(benchmark::State &state)
{
    Cat(state, benchimages::Aws32K());
}
void BM_ScanSimh80(benchmark::State &state)
{
    Scan(state, benchimages::Simh80());
}
void BM_CatSimh80(benchmark::State &state)
{
    Cat(state, benchimages::Simh80());
}
void BM_ScanSimh1M(benchmark::State &state)
{
    Scan(state, benchimages::Simh1M());
}
void BM_CatSimh1M(benchmark::State &state)
{
    Cat(state, benchimages::Simh1M());
}

} // namespace

// The Cat benchmarks are registered first, so each image is generated or found during their setup,
// before the timed loop. They use real time because the work runs in a child process that this
// process's CPU time would miss.
BENCHMARK(BM_CatAws80)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ScanAws80)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CatAws32K)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ScanAws32K)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CatSimh80)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ScanSimh80)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CatSimh1M)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ScanSimh1M)->Unit(benchmark::kMicrosecond);
