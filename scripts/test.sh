#!/usr/bin/env bash
# Installs what is missing, then builds and runs every check:
#   1. the formatting of every C++ file (clang-format),
#   2. the release build and its tests,
#   3. the whole test suite again under AddressSanitizer + UndefinedBehaviorSanitizer,
#   4. the libFuzzer targets, each for a bounded time.
# Every build treats compiler warnings as errors. Any failure stops the script
# with a non-zero exit.
#
#   KELVADOR_JOBS=n          parallel jobs (default: all cores)
#   KELVADOR_FUZZ_SECONDS=n  time per fuzz target (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/install-deps.sh
jobs=${KELVADOR_JOBS:-$(nproc)}
fuzzSeconds=${KELVADOR_FUZZ_SECONDS:-60}

section() {
    printf '\n==== %s (%ds so far)\n' "$1" "$SECONDS"
}

section "Formatting"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -- '*.cpp' '*.h'
else
    find src tests bench fuzz tools resources -type f \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 clang-format --dry-run --Werror

section "Release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVADOR_WERROR=ON
cmake --build build -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"

section "Sanitizer build and tests (ASan + UBSan)"
# Leaks stay fatal; only those allocated inside listed system libraries are
# suppressed. Test discovery runs the test programs at build time, so the
# build sees the same options.
sanitizerEnv=(
    ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
    LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    QT_QPA_PLATFORM=offscreen
)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVADOR_SANITIZE=ON -DKELVADOR_BENCH=OFF -DKELVADOR_WERROR=ON
env "${sanitizerEnv[@]}" cmake --build build-asan -j "$jobs"
env "${sanitizerEnv[@]}" ctest --test-dir build-asan --output-on-failure -j "$jobs"

section "Fuzz build and bounded runs (${fuzzSeconds}s per target)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DKELVADOR_FUZZ=ON -DKELVADOR_GUI=OFF -DKELVADOR_TESTS=OFF -DKELVADOR_BENCH=OFF -DKELVADOR_WERROR=ON
cmake --build build-fuzz -j "$jobs"
fuzzDir=build-fuzz/fuzz
mkdir -p "$fuzzDir/artifacts"
mapfile -t targets < <(find "$fuzzDir" -maxdepth 1 -type f -executable -name 'fuzz_*' | sort)
((${#targets[@]})) || { echo "no fuzz targets built" >&2; exit 1; }
for target in "${targets[@]}"; do
    name=$(basename "$target")
    # New inputs go to the first folder; the initial corpus stays as built.
    mkdir -p "$fuzzDir/$name.found"
    log=$fuzzDir/$name.log
    echo "==> $name"
    if ! "$target" -max_total_time="$fuzzSeconds" -timeout=30 -max_len=16384 -print_final_stats=1 \
        -artifact_prefix="$fuzzDir/artifacts/$name-" "$fuzzDir/$name.found" "$fuzzDir/corpus" >"$log" 2>&1; then
        tail -n 80 "$log"
        echo "$name failed; the input is kept under $fuzzDir/artifacts, the full log in $log" >&2
        exit 1
    fi
    grep -E '^#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb' "$log" || true
done

section "All checks passed"
