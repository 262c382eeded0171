// --bot MOVES: the soak bot. It plays the Game scene through the real pointer path: it
// reads the board to choose (the figures on offer, where they fit, which windows show) but
// acts only by queuing pointer, key and app events, as the mouse and the window do. It
// traces offered figures where they fit, uses the boosts, undoes now and then, takes the
// continue offer or declines it, restarts after a loss (and now and then in the middle of a
// game), opens and closes the settings, the shop, the gift and bonus windows and the exit
// window, and sends the app to the background and back.
//
// A move is one such act, from its first event until the game has settled after it. After
// every move it checks the game (CheckBoard, CheckScore): the board's occupancy is its block
// list, no block is off the board or away from its cell, the record in the store decodes to
// the record the game holds, and the score fell only by an undo or a new game. The first
// broken check stops the run with kFailureExitCode and a message naming the move and the
// check, after writing a dump. At the end it prints its report on stdout.
//
// Deterministic for a seed: its own generator draws from the run's seed, the game's
// generator is left to the game.
//
// With ConfirmTo (--confirm-file) it appends one line to a file once the game has settled
// at the start ("0 RECORD") and after every move that passed its checks ("N RECORD"): the
// move's number and the record text the store holds then, or "-" for none. A line goes to
// the system in one write before the next move begins, so after the process is killed the
// file's last whole line is the newest state the game had saved and the bot confirmed.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Expected.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

class Engine;

namespace bot {

// What the checks look at, taken from the running game (Snapshot) or made by hand (tests).
struct BoardState {
    static constexpr int kSize = 10;
    bool filled[kSize][kSize] = {};  // [y][x]: the cells' occupancy
    struct Placed {
        Vector2Int pos;
        bool onItsCell = true;  // the block's cell is the board's cell at pos
    };
    std::vector<Placed> blocks;
    int score = 0;
    // Why there is no readable stored record (missing, or it does not decode).
    std::optional<std::string> storedUnreadable;
    // The members in which the stored record differs from the record the game holds.
    std::optional<std::string> storedDiffers;
};

// The running game's board, block list, score and stored record (nothing without a board).
std::optional<BoardState> Snapshot();
// The first broken promise of the board as "check: detail", or nothing. The stored record
// must always decode; it must be the game's record right after a save moment (a move, a
// boost, the app going to the background): undo and a new game change the record in memory
// only, and it reaches the store at the next save moment.
std::optional<std::string> CheckBoard(const BoardState& s, bool justSaved);
// The score may fall only on a move that may lower it (an undo, a new game).
std::optional<std::string> CheckScore(int before, int after, bool mayFall);

class Bot {
public:
    enum class State { Running, Done, Failed };
    static constexpr int kFailureExitCode = 4;

    // `dump` writes the game's dump to a path (error text, empty on success).
    Bot(Engine& engine, ScriptedEventSource& events, long moves, std::uint32_t seed,
        std::function<std::string(const std::string&)> dump, std::string failureDumpPath);

    // Once before every frame: queues that frame's events, or finishes a move and checks.
    State BeforeFrame();
    const std::string& error() const { return error_; }
    // The report: moves by kind, games, scores, lines, time per move, memory.
    std::string Report() const;
    // Appends the confirmed moves to this file from now on (see the top), or why it cannot.
    Expected<> ConfirmTo(const std::string& path);

private:
    enum class Kind { Trace, Boost, Undo, Restart, Continue, Decline, Result, Window, Pause, Ad, Wait, Count };
    struct Step {
        std::vector<InputEvent> events;  // one frame's
        std::function<bool()> until;     // or: frames pass until this holds …
        int maxFrames = 0;               // … within this many
        std::string what;                // empty: no answer in time is fine too
        std::function<void()> call;      // or: run this (it may queue more steps)
    };

    void StartMove();
    bool FinishMove();  // false: a check failed
    void Fail(const std::string& why);
    // The steps of the acts.
    void Events(std::vector<InputEvent> events);  // one frame's
    void Tap(Vector2 at);
    bool TapAction(const std::string& action);
    bool TapObject(const std::string& name);
    void Frames(int n);
    void WaitFor(std::function<bool()> until, int maxFrames, std::string what);
    void Then(std::function<void()> call);
    bool React();  // a window or a card that asks for an answer; false when none
    void Play();
    bool PlanTrace();
    bool PlanBoost();
    void PlanWindow();
    static const char* KindName(Kind k);
    void Confirm(long move);  // one line to the confirm file, if any

    Engine& engine_;
    ScriptedEventSource& events_;
    long target_;
    std::uint32_t seed_;
    std::mt19937 rng_;
    std::function<std::string(const std::string&)> dump_;
    std::string failureDumpPath_;
    std::deque<Step> steps_;
    State state_ = State::Running;
    std::string error_;

    // The move in progress.
    bool inMove_ = false;
    Kind kind_ = Kind::Wait;
    std::string what_;
    bool mayLowerScore_ = false;
    bool saves_ = false;  // this move is a save moment
    bool saved_ = false;  // the store holds the record in memory since the last save moment
    int scoreBefore_ = 0;
    int linesThisMove_ = 0;
    std::chrono::steady_clock::time_point started_;
    std::string lastAnswer_;  // the last window answered, and how often in a row
    int sameAnswers_ = 0;
    static constexpr int kMaxSameAnswers = 400;  // some minutes of game time

    // The tally.
    long moves_ = 0;
    long byKind_[static_cast<int>(Kind::Count)] = {};
    long games_ = 1;
    long firstLaunch_ = -1;
    long lines_ = 0;
    int gameBest_ = 0;
    std::vector<int> finishedScores_;
    std::vector<double> moveSeconds_;
    long startKb_ = 0, startPeakKb_ = 0;
    long startHeapKb_ = 0;
    // Memory at every tenth of the run: a fixed number of samples, whatever the length.
    struct MemorySample {
        long move, residentKb, heapKb;
    };
    std::vector<MemorySample> memory_;
    long sampleEvery_ = 1;

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> confirm_{nullptr, &std::fclose};
    bool confirmedStart_ = false;
};

// Resident and peak memory of this process in KiB (0 where the system does not say).
long ResidentKb();
long PeakResidentKb();
// What the heap allocator holds (the C library's, or the sanitizers' in their build): the
// bytes in live allocations, and the bytes it keeps free
// (freed but not given back to the system), in KiB (0 where the allocator does not say).
struct HeapKb {
    long live = 0, free = 0;
};
HeapKb Heap();

}  // namespace bot
