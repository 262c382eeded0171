// Committed writes of a 1.2 KB record (the size of a stored progress record), 10,000 in a
// row, each timed on its own: the figure that matters is the worst one, since every write
// happens inside a frame on the game's thread. Target: median at most 100 us, no write
// over 2 ms, in play with idle moments.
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

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr int kWrites = 10000;

// How the writes come. Play is compressed in time: a move's few writes land together,
// moves follow each other every few milliseconds instead of seconds, and every so many
// moves the player stops for a quiet spell, in which the app calls OnIdle() every frame.
// The store's own "nothing written for a while" is shortened to match (idleAfterWrite).
// A spell ends with a touch, and the move it starts writes a gesture later; no OnIdle()
// meanwhile. The disk is not compressed: a fold takes as long as it takes, and one still
// running when the move writes is met by that write, as it would be in the game.
struct Pace {
    int burst = 1;                 // writes per move, back to back
    microseconds betweenMoves{0};  // from the start of one move to the next
    int movesPerSpell = 0;         // 0: no quiet spells at all
    milliseconds quietSpell{0};
    milliseconds gesture{0};       // from the touch that ends a spell to its move
    microseconds idleFrame{4000};  // OnIdle() once per frame of a quiet spell
};

struct Figures {
    double median, p99, worst;
    long over2ms;
};

Figures Summarise(std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    if (micros.empty()) return {0, 0, 0, 0};
    return {micros[micros.size() / 2], micros[micros.size() * 99 / 100], micros.back(),
            static_cast<long>(std::count_if(micros.begin(), micros.end(), [](double us) { return us > 2000.0; }))};
}

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

void CommittedWrites(benchmark::State& state, const char* label, SqliteStoreOptions options, const Pace& pace) {
    std::string folder = (std::filesystem::temp_directory_path() / "mb_bench_store_XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    std::string record(1200, 'r');
    std::vector<double> writes;
    std::vector<double> idleCalls;
    writes.reserve(kWrites);
    for (auto _ : state) {
        auto store = OpenSqliteStore(std::filesystem::path(folder) / "store.db", options);
        writes.clear();
        idleCalls.clear();
        int moves = 0;
        for (int i = 0; i < kWrites;) {
            const auto moveStart = Clock::now();
            for (int w = 0; w < pace.burst && i < kWrites; ++w, ++i) {
                record[i % record.size()] = static_cast<char>('a' + i % 26);
                const auto start = Clock::now();
                store->SetString("progress", record);
                writes.push_back(Micros(start, Clock::now()));
            }
            ++moves;
            if (pace.movesPerSpell > 0 && moves % pace.movesPerSpell == 0) {
                const auto spellEnd = Clock::now() + pace.quietSpell;
                for (auto frame = Clock::now(); frame < spellEnd; frame += pace.idleFrame) {
                    const auto start = Clock::now();
                    store->OnIdle();
                    idleCalls.push_back(Micros(start, Clock::now()));
                    std::this_thread::sleep_until(frame + pace.idleFrame);
                }
                std::this_thread::sleep_for(pace.gesture);
            } else if (pace.betweenMoves.count() > 0) {
                std::this_thread::sleep_until(moveStart + pace.betweenMoves);
            }
        }
    }
    const Figures w = Summarise(writes);
    state.counters["median_us"] = w.median;
    state.counters["p99_us"] = w.p99;
    state.counters["max_us"] = w.worst;
    state.counters["over_2ms"] = static_cast<double>(w.over2ms);
    std::printf("%-44s median %7.1f us  p99 %7.1f us  max %8.1f us  over 2 ms: %ld of %d\n", label, w.median, w.p99,
                w.worst, w.over2ms, kWrites);
    if (!idleCalls.empty()) {
        const Figures c = Summarise(idleCalls);
        state.counters["idle_max_us"] = c.worst;
        std::printf("%-44s median %7.1f us  p99 %7.1f us  max %8.1f us  (%zu idle calls)\n",
                    "  the OnIdle() calls of those quiet spells", c.median, c.p99, c.worst, idleCalls.size());
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

SqliteStoreOptions Options(bool fullSync) {
    SqliteStoreOptions options;
    options.fullSync = fullSync;
    options.idleAfterWrite = milliseconds(10);
    return options;
}

// Play: moves of three writes every 5 ms; after every 60 moves a quiet spell of 100 ms
// (the fold starts 10 ms into it), then a gesture of 100 ms (in the game: 1.5 s or more
// without input before the first OnIdle(), and a few tenths of a second from the touch
// to the move's write).
Pace Play() {
    Pace pace;
    pace.burst = 3;
    pace.betweenMoves = microseconds(5000);
    pace.movesPerSpell = 60;
    pace.quietSpell = milliseconds(100);
    pace.gesture = milliseconds(100);
    return pace;
}

Pace Steady(microseconds gap) {
    Pace pace;
    pace.betweenMoves = gap;
    return pace;
}

void BM_Normal_PlayWithIdleMoments(benchmark::State& state) {
    CommittedWrites(state, "NORMAL, play with idle moments", Options(false), Play());
}
void BM_Full_PlayWithIdleMoments(benchmark::State& state) {
    CommittedWrites(state, "FULL, play with idle moments", Options(true), Play());
}
// No idle moment at all: the log grows to checkpointPages, and the worker folds it while
// the writes go on. One write per millisecond is already far denser than play; back to
// back is the worst case, where the worker never gets a quiet moment to finish in.
void BM_Normal_1ms(benchmark::State& state) {
    CommittedWrites(state, "NORMAL, no idle, 1 write/ms", Options(false), Steady(microseconds(1000)));
}
void BM_Full_1ms(benchmark::State& state) {
    CommittedWrites(state, "FULL, no idle, 1 write/ms", Options(true), Steady(microseconds(1000)));
}
void BM_Normal_BackToBack(benchmark::State& state) {
    CommittedWrites(state, "NORMAL, no idle, back to back", Options(false), Steady(microseconds(0)));
}
void BM_Full_BackToBack(benchmark::State& state) {
    CommittedWrites(state, "FULL, no idle, back to back", Options(true), Steady(microseconds(0)));
}
// For comparison: every checkpoint in the writing call, every 1000 pages, as SQLite's
// automatic one does.
void BM_Normal_InWriter_1ms(benchmark::State& state) {
    SqliteStoreOptions options = Options(false);
    options.backgroundCheckpoint = false;
    options.checkpointPages = 1000;
    options.hardLimitPages = 1000;
    CommittedWrites(state, "NORMAL, checkpoint in writer, 1 write/ms", options, Steady(microseconds(1000)));
}

}  // namespace

BENCHMARK(BM_Normal_PlayWithIdleMoments)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Full_PlayWithIdleMoments)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Normal_1ms)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Full_1ms)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Normal_BackToBack)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Full_BackToBack)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Normal_InWriter_1ms)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
