// Committed writes of a 1.2 KB record (the size of a stored progress record), 10,000 in a
// row, each timed on its own: the figure that matters is the worst one, since every write
// happens inside a frame on the game's thread.
#include "platform/engine/Log.h"
#include "platform/store/sqlite/SqliteStore.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWrites = 10000;

void CommittedWrites(benchmark::State& state, const char* label, bool fullSync, bool background,
                     int hardLimit, std::chrono::microseconds gap) {
    std::string folder =
        (std::filesystem::temp_directory_path() / "mb_bench_store_XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    SqliteStoreOptions options;
    options.fullSync = fullSync;
    options.backgroundCheckpoint = background;
    options.hardLimitPages = hardLimit;
    std::string record(1200, 'r');
    std::vector<double> micros;
    micros.reserve(kWrites);
    for (auto _ : state) {
        auto store = OpenSqliteStore(std::filesystem::path(folder) / "store.db", options);
        micros.clear();
        for (int i = 0; i < kWrites; ++i) {
            record[i % record.size()] = static_cast<char>('a' + i % 26);
            auto start = std::chrono::steady_clock::now();
            store->SetString("progress", record);
            auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            if (gap.count() > 0) std::this_thread::sleep_until(start + gap);
        }
    }
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double p99 = sorted[sorted.size() * 99 / 100];
    const double worst = sorted.back();
    const auto over2ms =
        std::count_if(sorted.begin(), sorted.end(), [](double us) { return us > 2000.0; });
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    state.counters["max_us"] = worst;
    state.counters["over_2ms"] = static_cast<double>(over2ms);
    std::printf("%-44s median %8.1f us  p99 %8.1f us  max %8.1f us  over 2 ms: %ld of %d\n", label,
                median, p99, worst, static_cast<long>(over2ms), kWrites);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

using std::chrono::microseconds;

// The game writes a few times per move, and at most a few times in a 16.7 ms frame: one
// write per millisecond is already far denser than play. Back to back is the worst case,
// where the writer never leaves the background checkpoint a quiet moment to finish in.
void BM_Normal_Background_1ms(benchmark::State& state) {
    CommittedWrites(state, "NORMAL, background, 1 write/ms", false, true, 4000, microseconds(1000));
}
void BM_Full_Background_1ms(benchmark::State& state) {
    CommittedWrites(state, "FULL, background, 1 write/ms", true, true, 4000, microseconds(1000));
}
void BM_Normal_Background_BackToBack(benchmark::State& state) {
    CommittedWrites(state, "NORMAL, background, back to back", false, true, 4000, microseconds(0));
}
void BM_Full_Background_BackToBack(benchmark::State& state) {
    CommittedWrites(state, "FULL, background, back to back", true, true, 4000, microseconds(0));
}
// For comparison: every checkpoint in the writing call, as SQLite's automatic one does.
void BM_Normal_InWriter_1ms(benchmark::State& state) {
    CommittedWrites(state, "NORMAL, checkpoint in writer, 1 write/ms", false, false, 1000,
                    microseconds(1000));
}

}  // namespace

BENCHMARK(BM_Normal_Background_1ms)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Full_Background_1ms)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Normal_Background_BackToBack)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Full_Background_BackToBack)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Normal_InWriter_1ms)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
