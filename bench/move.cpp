// One move resolved on the Game scene's board, the way a release resolves it: placing the
// traced figure, line removal, the record encoded and committed to the SQLite store, the
// lose check. Target: a median of 60 µs or less and no move above 1 ms in 10,000 (drawn).
// The board is played by a seeded bot that puts the figure in slot 0 where it fits (so
// lines fill and clear as in a game) and starts a fresh board when slot 0 no longer fits.
// A lost game it leaves as a player does (no thanks, restart, the fade until the new board
// shows), so no move is made under the result window.
// Beside it, the same moves on the in-memory store, and the record's encoding and the
// store's write alone, to show what the move's time is made of. The "Drawn" runs draw
// every frame between the moves, as the game does (the UI's draw list, painted by SDL's
// software renderer offscreen at the window's default size), so the move meets the caches
// a real frame leaves; the frame at rest is the Game scene stepped and drawn with nothing
// changing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <new>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/BlockSelected.h"
#include "board/Field.h"
#include "board/FieldController.h"
#include "gameflow/DataSaveCodec.h"
#include "gameflow/ProgressManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/sdl/RendererFactory.h"
#include "platform/ui/DrawList.h"
#include "platform/host/Host.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "scenes/GameScene.h"
#include "screens/ContinueScreen.h"
#include "screens/ResultScreen.h"
#include "uikit/KFadeScreen.h"
#include "platform/ui/GraphicRaycaster.h"

// Counts the heap allocations made while `g_counting` is set (the frame at rest should
// make none).
namespace {
bool g_counting = false;
std::size_t g_allocations = 0;
}  // namespace

// The replacement pairs malloc with free; GCC cannot see that through the inlined calls.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// The replacement pairs malloc with free; GCC cannot see that through the inlined calls.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

std::filesystem::path FreshFolder(const std::string& name) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("mirabloc-bench-move-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The cells of slot 0's figure at its first fitting offset from a random start, if any.
bool PlaceSlotZero(FieldController& fc, std::mt19937& rng) {
    const Figure& f = *fc.haveFigures[0];
    Field& field = *Field::Inst();
    const int start = std::uniform_int_distribution<int>(0, 99)(rng);
    for (int k = 0; k < 100; ++k) {
        const int ox = (start + k) % 10, oy = (start + k) / 10 % 10;
        std::vector<Vector2Int> cells;
        bool fits = true;
        for (int y = 0; y < 4 && fits; ++y)
            for (int x = 0; x < 4 && fits; ++x) {
                if (f.m[y][x] != 1) continue;
                Cell* c = field.GetCellToPos({ox + x, oy + y});
                fits = c && !c->isFilled;
                cells.push_back({ox + x, oy + y});
            }
        if (!fits) continue;
        for (std::size_t i = 0; i < cells.size(); ++i) fc.blockSelectedList[i]->SetPos(cells[i]);
        return true;
    }
    return false;
}

void Report(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["max_us"] = us.back();
    state.counters["over_1ms"] =
        static_cast<double>(std::count_if(us.begin(), us.end(), [](double v) { return v > 1000; }));
    state.counters["over_2ms"] =
        static_cast<double>(std::count_if(us.begin(), us.end(), [](double v) { return v > 2000; }));
}

// Draws every frame of the running engine, as the program's draw hook does.
struct FrameDrawing {
    std::unique_ptr<Renderer> renderer = RendererFactory::CreateOffscreen({540, 960});
    DrawList list;
    Subscription hook;
    bool paused = false;  // frames stepped but not drawn
    explicit FrameDrawing(Engine& engine) {
        engine.screenSize = {540, 960};
        hook = engine.AddFrameHook(FramePhase::Draw, [this, &engine] {
            if (paused) return;
            BuildDrawList(engine, list);
            renderer->Draw(list);
        });
    }
};

double ThreadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The result window or the continue offer is open over the board.
bool WindowOpen() {
    const ResultScreen* result = ResultScreen::Inst();
    const ContinueScreen* offer = ContinueScreen::Inst();
    return (result && result->isShow.Value()) || (offer && offer->isShow.Value());
}

void LeaveTheLostGame(Engine& engine) {
    const auto stepWhile = [&engine](auto open) {
        for (int frame = 0; frame < 600 && open(); ++frame) engine.Step(1.0 / 60);
    };
    if (ContinueScreen* offer = ContinueScreen::Inst(); offer && offer->isShow.Value()) {
        offer->BtnClose();
        stepWhile([offer] {
            const ResultScreen* result = ResultScreen::Inst();
            return offer->isShow.Value() && !(result && result->isShow.Value());
        });
    }
    if (ResultScreen* result = ResultScreen::Inst(); result && result->isShow.Value()) {
        result->BtnRestart();
        // The fade screen swallows touches from the restart until it uncovers the new board.
        stepWhile([result] {
            const GraphicRaycaster* fade = KFadeScreen::raycaster();
            return result->isShow.Value() || (fade && fade->enabled());
        });
    }
}

void RunMoves(benchmark::State& state, KeyValueStore& store, bool draw = false) {
    Engine engine(EngineOptions{11});
    Host::Get().store = &store;
    store.SetInt("tutorial_show", 1);  // a returning player's board, not the tutorial's
    std::unique_ptr<FrameDrawing> drawing;
    if (draw) drawing = std::make_unique<FrameDrawing>(engine);
    engine.RegisterScene("Game", scenes::BuildGameScene);
    engine.LoadScene("Game");
    engine.Step(1.0 / 60);
    FieldController& fc = *FieldController::Inst();
    std::mt19937 rng(5);
    std::vector<double> us, frameUs;
    std::size_t underWindow = 0, restarts = 0;
    // The CPU time of the move thread: beside the slowest move's wall time, it tells a move
    // that computed long from one that waited (the machine busy, the disk, another thread).
    double cpuMaxUs = 0, slowestUs = 0, slowestCpuUs = 0, slowestIndex = 0;
    bool slowestLost = false;
    std::vector<double> lostUs, playedUs;  // the moves that lost the game, and the others
    us.reserve(static_cast<std::size_t>(state.max_iterations));
    frameUs.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        while (!PlaceSlotZero(fc, rng)) {
            fc.ClearBlocks();
            engine.Step(1.0 / 60);
        }
        underWindow += WindowOpen();
        const double cpu0 = ThreadCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        fc.SpawnRemoveMove();
        const auto t1 = std::chrono::steady_clock::now();
        const double cpuUs = (ThreadCpuSeconds() - cpu0) * 1e6;
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        cpuMaxUs = std::max(cpuMaxUs, cpuUs);
        const bool lost = WindowOpen();  // the move lost the game: a window opened
        (lost ? lostUs : playedUs).push_back(seconds * 1e6);
        if (seconds * 1e6 > slowestUs) {
            slowestUs = seconds * 1e6;
            slowestCpuUs = cpuUs;
            slowestIndex = static_cast<double>(us.size());
            slowestLost = lost;
        }
        state.SetIterationTime(seconds);
        us.push_back(seconds * 1e6);
        // The frame after the release: removed blocks go, slides and effects advance.
        engine.Step(1.0 / 60);
        frameUs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count() * 1e6);
        // A lost game is left as a player leaves it: no thanks to the offer, restart in the
        // result window, and the frames until the fade screen has uncovered the new board
        // (the game takes no touch before). Those frames are stepped but not drawn: they are
        // no move's, and drawing them would only make the run longer.
        if (WindowOpen()) {
            ++restarts;
            if (drawing) drawing->paused = true;
            LeaveTheLostGame(engine);
            if (drawing) drawing->paused = false;
        }
    }
    state.counters["games_restarted"] = static_cast<double>(restarts);
    Report(state, us);
    state.counters["cpu_max_us"] = cpuMaxUs;
    state.counters["slowest_move_cpu_us"] = slowestCpuUs;
    state.counters["slowest_move_index"] = slowestIndex;
    state.counters["slowest_move_lost"] = slowestLost ? 1 : 0;
    const auto maxOf = [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    };
    state.counters["losing_moves_max_us"] = maxOf(lostUs);
    state.counters["other_moves_max_us"] = maxOf(playedUs);
    // The moves made while the result or the continue window was open over the board.
    state.counters["moves_under_window_share"] = static_cast<double>(underWindow) / static_cast<double>(us.size());
    // The frame after each move (drawn, in the Drawn runs), beside the move itself.
    std::sort(frameUs.begin(), frameUs.end());
    if (!frameUs.empty()) {
        state.counters["frame_median_us"] = frameUs[frameUs.size() / 2];
        state.counters["frame_p99_us"] = frameUs[frameUs.size() * 99 / 100];
        state.counters["frame_max_us"] = frameUs.back();
    }
    if (drawing) {
        // How much of the frame the drawn frames repainted.
        const RenderStats& r = drawing->renderer->Stats();
        const double drawn = static_cast<double>(std::max<uint64_t>(r.framesDrawn, 1));
        state.counters["frames_partial_share"] = static_cast<double>(r.framesPartial) / drawn;
        state.counters["painted_share"] = static_cast<double>(r.pixelsPainted) / drawn / (540.0 * 960.0);
    }
}

void BM_MoveSqlite(benchmark::State& state) {
    const auto dir = FreshFolder("sqlite");
    {
        auto store = SqliteStore::Open(dir / "store.sqlite");
        RunMoves(state, *store);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MoveSqlite)->Iterations(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MoveMemoryStore(benchmark::State& state) {
    MemoryStore store;
    RunMoves(state, store);
}
BENCHMARK(BM_MoveMemoryStore)->Iterations(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MoveSqliteDrawn(benchmark::State& state) {
    const auto dir = FreshFolder("sqlite-drawn");
    {
        auto store = SqliteStore::Open(dir / "store.sqlite");
        RunMoves(state, *store, true);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MoveSqliteDrawn)->Iterations(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One frame of the Game scene at rest, drawn: what an idle window pays per step.
void BM_GameFrameAtRestDrawn(benchmark::State& state) {
    MemoryStore store;
    Engine engine(EngineOptions{11});
    Host::Get().store = &store;
    FrameDrawing drawing(engine);
    engine.RegisterScene("Game", scenes::BuildGameScene);
    engine.LoadScene("Game");
    for (int i = 0; i < 120; ++i) engine.Step(1.0 / 60);  // the start-up animations end
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(state.max_iterations));
    g_allocations = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        g_counting = true;
        engine.Step(1.0 / 60);
        g_counting = false;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        us.push_back(seconds * 1e6);
    }
    Report(state, us);
    state.counters["allocs_per_frame"] = static_cast<double>(g_allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_GameFrameAtRestDrawn)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A mid-game record: 40 blocks now, 36 before.
DataSave MidGame() {
    DataSave d;
    d.score = 640;
    d.lastScore = 626;
    d.idFigures.Set(0, 301);
    d.idFigures.Set(1, 500);
    d.idFigures.Set(2, 402);
    for (int i = 0; i < 40; ++i) d.blocksCurrent.Add(BlockData(i % 10, i / 10));
    for (int i = 0; i < 36; ++i) d.blocksPrevious.Add(BlockData(i % 10, i / 10));
    return d;
}

void BM_RecordEncodeMidGame(benchmark::State& state) {
    const DataSave d = MidGame();
    for (auto _ : state) benchmark::DoNotOptimize(DataSaveCodec::ToBase64(d));
}
BENCHMARK(BM_RecordEncodeMidGame)->Unit(benchmark::kMicrosecond);

void BM_SqliteCommitRecordText(benchmark::State& state) {
    const auto dir = FreshFolder("commit");
    const std::string text = DataSaveCodec::ToBase64(MidGame());
    {
        auto store = SqliteStore::Open(dir / "store.sqlite");
        std::vector<double> us;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            store->SetString("progress", text);
            const auto t1 = std::chrono::steady_clock::now();
            const double seconds = std::chrono::duration<double>(t1 - t0).count();
            state.SetIterationTime(seconds);
            us.push_back(seconds * 1e6);
        }
        Report(state, us);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SqliteCommitRecordText)->Iterations(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
