/*
 * Plays the game by itself from a queue of steps and tests the board, the score and the stored
 * record after each move. BeforeFrame is the engine of it: called once before a frame, it works
 * off the queue until a step needs a frame to pass, and when the queue is empty it closes the
 * current move and plans the next. Planning looks at the running game and only queues input
 * events, waits and calls, so an act plays out over later frames. A window on screen is answered
 * before a new act is drawn by lot. A broken check sets the failed state, which ends the loop, and
 * the tally gathered along the way feeds the report.
 */
#include "app/Bot.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature. The Clang test sits in
// a nested #if because a compiler without __has_feature could not parse the call in the same
// condition.
#define MB_BOT_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MB_BOT_HEAP_FROM_SANITIZER 1
#endif
#endif
#if defined(MB_BOT_HEAP_FROM_SANITIZER)
// The sanitizer runtime's allocator serves the heap: its counts, declared by hand.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" std::size_t __sanitizer_get_heap_size();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/GameDump.h"
#include "board/Block.h"
#include "board/Cell.h"
#include "board/Field.h"
#include "board/FieldController.h"
#include "board/FigureController.h"
#include "gameflow/DataSaveCodec.h"
#include "gameflow/ProgressManager.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "save/RecordJson.h"
#include "scenes/BoardGeometry.h"
#include "uikit/KFadeScreen.h"
#include "uikit/KWindows.h"

namespace bot {
namespace {
constexpr int kSize = BoardState::kSize;
constexpr int kSecond = 60;  // frames, at the headless step

using Cells = std::vector<Vector2Int>;

// The cells of the figure at offset (ox, oy), or none when it does not fit there.
Cells Placement(const Figure& f, const bool filled[kSize][kSize], int ox, int oy) {
    // Only the far edges are tested, so ox and oy must not be negative. With ox = 8 a figure cell
    // at x = 2 lands on column 10 and the whole placement is dropped. A figure with no cell set
    // gives an empty list too, which callers read as "does not fit".
    Cells cells;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            if (f.m[y][x] != 1) continue;
            const int bx = ox + x, by = oy + y;
            if (bx >= kSize || by >= kSize || filled[by][bx]) return {};
            cells.push_back({bx, by});
        }
    return cells;
}

// Full rows and columns once the cells are filled too.
int LinesAfter(const bool filled[kSize][kSize], const Cells& cells) {
    // Works on a copy, so the caller's board stays as it was. Rows and columns are counted apart:
    // a cell that completes both its row and its column adds 2.
    bool f[kSize][kSize];
    std::copy(&filled[0][0], &filled[0][0] + kSize * kSize, &f[0][0]);
    for (Vector2Int c : cells) f[c.y][c.x] = true;
    int lines = 0;
    for (int i = 0; i < kSize; ++i) {
        bool row = true, column = true;
        for (int j = 0; j < kSize; ++j) {
            row = row && f[i][j];
            column = column && f[j][i];
        }
        lines += row + column;
    }
    return lines;
}

// Depth first, an object before its children. An inactive object or one about to be destroyed
// hides its whole subtree, so a button of a closed window is not found.
const GameObject* FindActive(const GameObject& o, const std::string& name) {
    if (!o.activeInHierarchy() || o.IsDestroyPending()) return nullptr;
    if (o.name == name) return &o;
    for (std::size_t i = 0; i < o.ChildCount(); ++i)
        if (const GameObject* hit = FindActive(*o.Child(i), name)) return hit;
    return nullptr;
}

const GameObject* FindActive(Engine& engine, const std::string& name) {
    // The active scene is searched first, so its object wins over one of the same name in the
    // persistent scene. Either scene may be null and is then skipped.
    for (const Scene* scene : {engine.ActiveScene(), engine.PersistentScene()})
        for (std::size_t i = 0; scene && i < scene->RootCount(); ++i)
            if (const GameObject* hit = FindActive(*scene->Root(i), name)) return hit;
    return nullptr;
}

// The first entry of that name decides. A name the list does not hold counts as not shown.
bool WindowShown(const std::string& name) {
    for (const KWindows::Entry& w : KWindows::List())
        if (w.name == name) return w.shown;
    return false;
}

bool AnyWindowShown() {
    for (const KWindows::Entry& w : KWindows::List())
        if (w.shown) return true;
    return false;
}

// Either sign is enough: the show flag, or a raycaster that is still enabled. A missing raycaster
// does not block.
bool FadeBlocks() {
    const GraphicRaycaster* blocker = KFadeScreen::raycaster();
    return KFadeScreen::isShow().Value() || (blocker != nullptr && blocker->enabled());
}

int Score() {
    const ProgressManager* pm = ProgressManager::Inst();
    return pm ? pm->ds.score : 0;
}

// The colon is part of the prefix, so a key does not match a longer one that begins the same way.
// atol skips the blanks after it and stops at the unit. When the file cannot be opened the first
// getline fails and the result is 0.
long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    return 0;
}

std::string Mib(long kb) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MiB", static_cast<double>(kb) / 1024);
    return buf;
}

std::string Ms(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f ms", seconds * 1000);
    return buf;
}

std::string At(Vector2Int c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }
}  // namespace

long ResidentKb() { return StatusKb("VmRSS"); }
long PeakResidentKb() { return StatusKb("VmHWM"); }

HeapKb Heap() {
#if defined(MB_BOT_HEAP_FROM_SANITIZER)
    // Its free bytes include the quarantine of freed blocks it holds back to catch late uses.
    const std::size_t live = __sanitizer_get_current_allocated_bytes(), heap = __sanitizer_get_heap_size();
    // The two counts are unsigned, so a heap count below the live one would wrap to a huge number;
    // it is reported as 0 free instead.
    return {static_cast<long>(live / 1024), static_cast<long>((heap > live ? heap - live : 0) / 1024)};
#elif defined(__GLIBC__)
    // Blocks the allocator maps directly from the system are counted apart from its arenas, so
    // both are added for the live figure.
    const struct mallinfo2 m = mallinfo2();
    return {static_cast<long>((m.uordblks + m.hblkhd) / 1024), static_cast<long>(m.fordblks / 1024)};
#else
    return {};
#endif
}

// Without a board there is nothing to check and the result is empty. With a board but no progress
// manager the score stays 0 and both stored-record fields stay unset, so CheckBoard then judges
// the cells and blocks alone.
std::optional<BoardState> Snapshot() {
    FieldController* fc = FieldController::Inst();
    Field* field = Field::Inst();
    if (!fc || !field) return std::nullopt;
    BoardState s;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (const ::Cell* c = field->GetCellToPos({x, y})) s.filled[y][x] = c->isFilled;
    for (const Ref<Block>& ref : fc->blocks) {
        const Block* b = ref.Get();
        if (!b) {
            // CheckBoard tests positions first, so this entry is reported as a block off the board
            // at (-1, -1).
            s.blocks.push_back({{-1, -1}, false});  // a dead handle in the list: a block nowhere
            continue;
        }
        // A position without a cell gives null here, which makes onItsCell false rather than
        // matching a block whose own link is null.
        const ::Cell* cell = field->GetCellToPos(b->pos);
        s.blocks.push_back({b->pos, cell != nullptr && b->cellLocation.Get() == cell});
    }
    ProgressManager* pm = ProgressManager::Inst();
    if (!pm) return s;
    s.score = pm->ds.score;
    const std::string text = Host::Store().GetString(pm->dataName, "");
    if (text.empty()) {
        s.storedUnreadable = "the store holds no record under \"" + pm->dataName + "\"";
        return s;
    }
    auto decoded = DataSaveCodec::FromBase64(text);
    if (!decoded) {
        s.storedUnreadable = "the stored record does not decode: " + decoded.Reason();
        return s;
    }
    const std::string library(DataSaveCodec::kLibrary);
    // Both records go through the same conversion, so they can be compared member by member and
    // the differing ones named.
    const nlohmann::ordered_json stored = RecordJson::ToJson(decoded->record, library);
    const nlohmann::ordered_json held = RecordJson::ToJson(pm->ds, library);
    if (stored != held) {
        std::string which;
        for (auto& [key, value] : held.items())
            // The ads factor moves with the ads shown and is stored at the next save moment.
            if ((!stored.contains(key) || stored[key] != value) && key != "adsShowK" && key != "adsShowKBits")
                which += (which.empty() ? "" : ", ") + key;
        // The records may differ as a whole while the list stays empty, for example when only the
        // ads factor moved. That does not count as a difference.
        if (!which.empty()) s.storedDiffers = which;
    }
    return s;
}

// The order of the tests matters: a position must be known to lie on the board before it indexes
// the listed table. That table is then compared with the occupancy both ways, which catches a
// filled cell without a block as well as a block on an unfilled cell. An unreadable record fails
// at any time, a differing one only when justSaved is set.
std::optional<std::string> CheckBoard(const BoardState& s, bool justSaved) {
    bool listed[kSize][kSize] = {};
    for (const BoardState::Placed& b : s.blocks) {
        if (b.pos.x < 0 || b.pos.y < 0 || b.pos.x >= kSize || b.pos.y >= kSize)
            return "no block off the board: a block stands at " + At(b.pos);
        if (!b.onItsCell) return "every block on its cell: the block at " + At(b.pos) + " is linked to another cell";
        if (listed[b.pos.y][b.pos.x]) return "occupancy equals the block list: two blocks at " + At(b.pos);
        listed[b.pos.y][b.pos.x] = true;
    }
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (listed[y][x] != s.filled[y][x])
                return std::string("occupancy equals the block list: cell ") + At({x, y}) +
                    (s.filled[y][x] ? " is filled with no block on it" : " holds a block but is not filled");
    if (s.storedUnreadable) return "the stored record decodes to the game's: " + *s.storedUnreadable;
    if (justSaved && s.storedDiffers)
        return "the stored record decodes to the game's: after a save it differs in " + *s.storedDiffers;
    return std::nullopt;
}

// From 120 to 80 is a failure unless mayFall is set; an equal or higher score passes in either
// case.
std::optional<std::string> CheckScore(int before, int after, bool mayFall) {
    if (after >= before || mayFall) return std::nullopt;
    return "the score falls only by an undo or a new game: it fell from " + std::to_string(before) + " to " +
        std::to_string(after);
}

// The generator's seed is computed in 32-bit unsigned arithmetic, where overflow wraps by
// definition, so one seed gives one sequence. The start readings of memory are taken before the
// vectors below reserve room, so that room counts as growth during the run.
Bot::Bot(Engine& engine, ScriptedEventSource& events, long moves, std::uint32_t seed,
         std::function<std::string(const std::string&)> dump, std::string failureDumpPath)
    : engine_(engine), events_(events), target_(moves), seed_(seed), rng_(seed * 2654435761u + 12345u),
      dump_(std::move(dump)), failureDumpPath_(std::move(failureDumpPath)) {
    startKb_ = ResidentKb();
    startPeakKb_ = PeakResidentKb();
    startHeapKb_ = Heap().live;
    // At least 1, because FinishMove takes the move number modulo this value: 1000 moves give 100,
    // while 5 moves would give 0.
    sampleEvery_ = std::max<long>(moves / 10, 1);
    memory_.reserve(12);
    // The room for the timings is taken up front so the vector need not regrow during the run. The
    // cap limits it to 80 MB of doubles for very long runs; beyond that the vector grows as usual.
    moveSeconds_.reserve(static_cast<std::size_t>(std::min<long>(moves, 10'000'000)));
    Frames(kSecond / 2);  // the scene starts and lays itself out
}

const char* Bot::KindName(Kind k) {
    switch (k) {
        case Kind::Trace: return "trace";
        case Kind::Boost: return "boost";
        case Kind::Undo: return "undo";
        case Kind::Restart: return "restart";
        case Kind::Continue: return "continue";
        case Kind::Decline: return "decline";
        case Kind::Result: return "result";
        case Kind::Window: return "window";
        case Kind::Pause: return "pause";
        case Kind::Ad: return "ad";
        case Kind::Wait: return "wait";
        case Kind::Count: break;
    }
    return "?";
}

// Only records the failure: the caller must return by itself, and BeforeFrame's loop stops on the
// changed state. moves_ counts finished moves, so the one in progress is the next number. The dump
// function returns an error text, and an empty one means the dump was written.
void Bot::Fail(const std::string& why) {
    state_ = State::Failed;
    std::string where = failureDumpPath_;
    const std::string err = dump_ ? dump_(where) : std::string("no dump");
    error_ = "bot: move " + std::to_string(moves_ + 1) + " (" + KindName(kind_) + ": " + what_ + "): check \"" + why +
        "\" failed; " + (err.empty() ? "the game's dump is in " + where : "no dump written (" + err + ")");
}

// Takes two frames: the pointer arrives and presses in the first and releases in the second, so
// the game sees the button held for a frame.
void Bot::Tap(Vector2 at) {
    Events({{InputEventType::PointerMove, 0, at, {}, 0, 0}, {InputEventType::PointerDown, 0, at, {}, 0, 0}});
    Events({{InputEventType::PointerUp, 0, at, {}, 0, 0}});
}

// True means that the tap is queued, not that the game answered it. The button is looked up now,
// while the tap reaches it on later frames, so a caller that needs the effect adds a wait.
bool Bot::TapAction(const std::string& action) {
    auto at = GameDump::FindButton(engine_, action, std::nullopt);
    if (!at) return false;
    Tap(*at);
    return true;
}

// For buttons that are found by their object's name rather than by an action. An object without a
// rectangle has no screen centre to tap.
bool Bot::TapObject(const std::string& name) {
    const GameObject* o = FindActive(engine_, name);
    if (!o || !o->isRect) return false;
    Tap(RectTransform::ScreenCenter(*o));
    return true;
}

void Bot::Events(std::vector<InputEvent> events) {
    Step s;
    s.events = std::move(events);
    steps_.push_back(std::move(s));
}

// The predicate counts itself down. For n = 2 it answers false twice, letting two frames pass, and
// true on the third call, which costs no frame. The limit of n + 1 is therefore not reached.
void Bot::Frames(int n) {
    WaitFor([n]() mutable { return n-- <= 0; }, n + 1, "");
}

// With a text in what, running out of frames fails the run; with an empty one the wait is dropped
// and the next step follows.
void Bot::WaitFor(std::function<bool()> until, int maxFrames, std::string what) {
    Step s;
    s.until = std::move(until);
    s.maxFrames = maxFrames;
    s.what = std::move(what);
    steps_.push_back(std::move(s));
}

// The call runs when its turn comes, between two frames, and so sees the game as the earlier steps
// left it.
void Bot::Then(std::function<void()> call) {
    Step s;
    s.call = std::move(call);
    steps_.push_back(std::move(s));
}

Expected<> Bot::ConfirmTo(const std::string& path) {
    // Append mode keeps the lines of earlier runs. A file opened by a previous call is closed by
    // the reset.
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return Failure("--confirm-file: cannot open \"" + path + "\" to append to it");
    confirm_.reset(f);
    return {};
}

// Does nothing unless ConfirmTo opened a file. A record is written exactly as the store holds it
// at this moment, so the call belongs after the checks.
void Bot::Confirm(long move) {
    if (!confirm_) return;
    std::string stored;
    if (const ProgressManager* pm = ProgressManager::Inst()) stored = Host::Store().GetString(pm->dataName, "");
    const std::string line = std::to_string(move) + " " + (stored.empty() ? "-" : stored) + "\n";
    // One write of the whole line, past the stream's buffer: a kill leaves it whole or cuts
    // it short, never splits it over writes.
    const ssize_t written = ::write(::fileno(confirm_.get()), line.data(), line.size());
    if (written != static_cast<ssize_t>(line.size())) Fail("the confirm file takes its line: writing it failed");
}

// One call may run through several steps, but it returns as soon as one needs a frame: a wait that
// does not hold yet, or a batch of events. An empty queue means the move is over, so the checks
// run before the next move is planned.
Bot::State Bot::BeforeFrame() {
    while (state_ == State::Running) {
        if (steps_.empty()) {
            if (inMove_ && !FinishMove()) break;
            inMove_ = false;
            // The first time the queue runs empty, only the constructor's settling frames have
            // passed and no move has begun. This comes before the target test, so a run of 0 moves
            // still writes its first line.
            if (!confirmedStart_) {
                confirmedStart_ = true;
                Confirm(0);  // the state the game started with, once it settled
                if (state_ != State::Running) break;
            }
            if (moves_ >= target_) {
                state_ = State::Done;
                break;
            }
            inMove_ = true;
            StartMove();
            continue;
        }
        Step& s = steps_.front();
        if (s.call) {
            // The function is moved out because popping the step destroys it. Steps it queues go
            // to the back, behind those already waiting.
            auto call = std::move(s.call);
            steps_.pop_front();
            call();
            continue;
        }
        // Moves of kind Ad are exempt from the early end below: their own pause runs while the
        // card is up and would otherwise be over at once.
        if (s.until) {
            // An advertisement card over the game ends any wait: it is answered first.
            if (s.until() || (inMove_ && kind_ != Kind::Ad && FindActive(engine_, "AdCard") != nullptr)) {
                steps_.pop_front();
                continue;
            }
            // Counts the frames already waited: a limit of 120 lets 120 frames pass and gives up
            // on the call after them.
            if (--s.maxFrames < 0) {
                if (s.what.empty()) {
                    steps_.pop_front();
                    continue;
                }
                Fail("the game answers: " + s.what + " within its time");
                break;
            }
            return state_;  // a frame passes
        }
        for (InputEvent& e : s.events) events_.Push(std::move(e));
        steps_.pop_front();
        return state_;  // the frame of these events
    }
    return state_;
}

// The per-move flags are cleared first, since React and Play only set the ones their act needs. A
// waiting window has priority, and a fresh act is drawn only when there is none.
void Bot::StartMove() {
    started_ = std::chrono::steady_clock::now();
    scoreBefore_ = Score();
    mayLowerScore_ = false;
    saves_ = false;
    linesThisMove_ = 0;
    what_.clear();
    if (React()) {
        // The same answer again and again: the window does not take its taps.
        if (++sameAnswers_ > kMaxSameAnswers && what_ == lastAnswer_) {
            Fail("the game answers: " + what_ + " is taken within " + std::to_string(kMaxSameAnswers) + " tries");
            return;
        }
        if (what_ != lastAnswer_) sameAnswers_ = 0;
        lastAnswer_ = what_;
    } else {
        sameAnswers_ = 0;
        lastAnswer_.clear();
        Play();
    }
    Frames(2);  // the move settles: the release's resolution, a window's first frames
}

// Runs once the queue is empty, and a failed check returns before the move is tallied, so the
// counts cover moves that passed. The clock is read first to keep the checks out of the move's
// time.
bool Bot::FinishMove() {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    const std::optional<BoardState> s = Snapshot();
    if (!s) {
        Fail("the Game scene runs: there is no board");
        return false;
    }
    // saved_ outlives the move: a trace sets it, a following wait keeps it, an undo clears it
    // until the next save. The clearing comes second and wins when both apply, as when an undo
    // finds no button and a trace is played in its place.
    if (saves_) saved_ = true;
    if (mayLowerScore_ || kind_ == Kind::Continue) saved_ = false;  // changed in memory only
    if (auto broken = CheckBoard(*s, saved_)) {
        Fail(*broken);
        return false;
    }
    if (auto broken = CheckScore(scoreBefore_, s->score, mayLowerScore_)) {
        Fail(*broken);
        return false;
    }
    // Every new game is set up once (countLaunch counts them).
    const ProgressManager* pm = ProgressManager::Inst();
    // The launch count may come from an earlier session, so the first value seen is the base. With
    // a base of 7, a count of 8 gives 2 games, more than the 1 known, and closes the previous
    // game.
    const long launches = pm ? pm->ds.countLaunch : 0;
    if (firstLaunch_ < 0) firstLaunch_ = launches;
    if (launches - firstLaunch_ + 1 > games_) {
        finishedScores_.push_back(gameBest_);
        gameBest_ = 0;
        games_ = launches - firstLaunch_ + 1;
    }
    // Must follow the test for a new game, or the new game's score would be credited to the one
    // before.
    gameBest_ = std::max(gameBest_, s->score);
    lines_ += linesThisMove_;
    ++moves_;
    ++byKind_[static_cast<int>(kind_)];
    moveSeconds_.push_back(seconds);
    // The size limit matters for runs not divisible by ten: 25 moves sample every 2nd move, which
    // would make 12 samples.
    if (moves_ % sampleEvery_ == 0 && memory_.size() < 10) memory_.push_back({moves_, ResidentKb(), Heap().live});
    Confirm(moves_);
    // Confirm may have failed the run, so the state is asked again.
    return state_ == State::Running;
}

// A window or card that waits for the player: the bot answers it as a player would.
bool Bot::React() {
    const auto answer = [this](Kind kind, std::string what) {
        kind_ = kind;
        what_ = std::move(what);
    };
    // Tested before the fade and the windows, because the card lies over them and takes the taps.
    if (const GameObject* card = FindActive(engine_, "AdCard")) {
        answer(Kind::Ad, "the advertisement card");
        const GameObject* countdown = FindActive(*card, "Countdown");
        const Text* text = countdown ? countdown->GetComponent<Text>() : nullptr;
        // The card can be closed when its countdown is absent, empty or no longer begins with a
        // digit. The cast is needed because isdigit is undefined for negative char values.
        const bool closable = !text || text->text.empty() || !std::isdigit(static_cast<unsigned char>(text->text[0]));
        const GameObject* closeButton = FindActive(*card, "Close");
        if (closable && closeButton && closeButton->isRect)
            Tap(RectTransform::ScreenCenter(*closeButton));
        else
            Frames(kSecond / 4);
        return true;
    }
    if (FadeBlocks()) {
        answer(Kind::Wait, "the fade screen");
        WaitFor([] { return !FadeBlocks(); }, 10 * kSecond, "the fade screen uncovers");
        return true;
    }
    // Without a button the bot pauses for a quarter second and the next move tries again; the
    // limit on equal answers in StartMove ends this if the button does not come.
    const auto close = [this, &answer](const char* window, const std::string& action, bool object = false) {
        answer(Kind::Window, std::string("closing ") + window);
        if (!(object ? TapObject(action) : TapAction(action))) {
            Frames(kSecond / 4);  // its button is not up yet
            return;
        }
        // A tap while the window still pops in may go unanswered: the next move taps again.
        WaitFor([w = std::string(window)] { return !WindowShown(w); }, 2 * kSecond, "");
    };
    if (WindowShown("continue")) {
        // One offer in four is taken. When the video button is missing, the branch falls through
        // to declining.
        const bool take = std::uniform_int_distribution<int>(0, 3)(rng_) == 0;  // its video takes a while
        if (take && TapAction("continue_for_ads")) {
            answer(Kind::Continue, "continue for an advertisement");
            WaitFor([this] { return FindActive(engine_, "AdCard") != nullptr || !WindowShown("continue"); },
                    40 * kSecond, "");  // no video to show: the offer waits with its no-thanks button
        } else if (TapAction("no_thanks")) {
            answer(Kind::Decline, "no thanks");
            // Declining gives the lost game up, so a lower score is allowed from here.
            mayLowerScore_ = true;
        } else {
            answer(Kind::Wait, "the continue offer's buttons");
            Frames(kSecond / 4);
        }
        return true;
    }
    if (WindowShown("result")) {
        answer(Kind::Result, "restart from the result");
        mayLowerScore_ = true;
        if (!TapAction("result_restart")) {
            Frames(kSecond / 4);
            return true;
        }
        WaitFor([] { return !WindowShown("result") && !FadeBlocks(); }, 2 * kSecond, "");
        return true;
    }
    if (WindowShown("pause")) return close("pause", "pause_resume"), true;
    if (WindowShown("exit")) return close("exit", "exit_screen_continue"), true;
    if (WindowShown("settings")) return close("settings", "setting_screen_close"), true;
    if (WindowShown("shop")) return close("shop", "ShopClose", true), true;
    if (WindowShown("gift")) return close("gift", "gift_screen_take"), true;
    if (WindowShown("rewardAds")) return close("rewardAds", "reward_ads_screen_close"), true;
    if (WindowShown("tapToContinue")) {
        answer(Kind::Window, "tap to continue");
        Tap(Vector2{engine_.screenSize.x / 2, engine_.screenSize.y / 2});
        return true;
    }
    // Comes after all the windows known by name. Nothing is tapped: if no window closes within 30
    // seconds of frames the run fails.
    if (AnyWindowShown()) {
        answer(Kind::Wait, "an unknown window");
        WaitFor([] { return !AnyWindowShown(); }, 30 * kSecond, "the unknown window closes");
        return true;
    }
    return false;
}

void Bot::Play() {
    // Out of 100 rolls, 0 to 3 undo, 4 to 8 boost, 9 to 11 open a window, 12 restarts and the
    // other 87 trace. An undo, boost or restart that is not possible now falls through to the
    // trace.
    const int roll = std::uniform_int_distribution<int>(0, 99)(rng_);
    if (roll < 4) {
        kind_ = Kind::Undo;
        what_ = "undo";
        mayLowerScore_ = true;
        if (TapAction("undo_move")) return;
    } else if (roll < 9) {
        if (PlanBoost()) return;
    } else if (roll < 12) {
        PlanWindow();
        return;
    } else if (roll < 13) {
        kind_ = Kind::Restart;
        what_ = "restart in the middle of a game";
        mayLowerScore_ = true;
        if (TapAction("restart")) {
            WaitFor([] { return !FadeBlocks(); }, 10 * kSecond, "the new game");
            return;
        }
    }
    if (PlanTrace()) return;
    // Nothing fits: the loss comes (the continue offer, then the result).
    kind_ = Kind::Wait;
    what_ = "the loss";
    WaitFor([] { return AnyWindowShown() || FadeBlocks(); }, 20 * kSecond, "the lost game shows the continue offer");
}

// False means that no event was queued, so Play can go on to wait for the loss.
bool Bot::PlanTrace() {
    const FieldController* fc = FieldController::Inst();
    const std::optional<BoardState> s = Snapshot();
    if (!fc || !s) return false;
    std::vector<Cells> options;
    // A slot without a figure is null. Each fitting placement has the same chance, so a figure
    // that fits in more places is chosen more often.
    for (const Figure* f : fc->haveFigures) {
        if (!f) continue;
        for (int oy = 0; oy < kSize; ++oy)
            for (int ox = 0; ox < kSize; ++ox)
                if (Cells c = Placement(*f, s->filled, ox, oy); !c.empty()) options.push_back(std::move(c));
    }
    if (options.empty()) return false;
    Cells trace = options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(rng_)];
    std::shuffle(trace.begin(), trace.end(), rng_);  // any order traces the same figure
    kind_ = Kind::Trace;
    saves_ = true;
    what_ = "trace";
    for (Vector2Int c : trace) what_ += " " + At(c);
    // Foretold from the board before the trace and used for the report; it is not compared with
    // what the game clears.
    linesThisMove_ = LinesAfter(s->filled, trace);
    std::vector<Vector2> at;
    // All positions are gathered before the first event is queued, so a cell without a screen
    // position cannot leave a trace half drawn with the pointer down.
    for (Vector2Int c : trace) {
        auto p = scenes::CellScreenPosition(c.x, c.y);
        if (!p) return false;
        at.push_back(*p);
    }
    // One frame per cell and one for the release: a figure of four cells takes five frames. The
    // pointer must stay down in between for the moves to join into one trace.
    Events({{InputEventType::PointerMove, 0, at[0], {}, 0, 0}, {InputEventType::PointerDown, 0, at[0], {}, 0, 0}});
    for (std::size_t i = 1; i < at.size(); ++i) Events({{InputEventType::PointerMove, 0, at[i], {}, 0, 0}});
    Events({{InputEventType::PointerUp, 0, at.back(), {}, 0, 0}});
    return true;
}

bool Bot::PlanBoost() {
    const ProgressManager* pm = ProgressManager::Inst();
    const std::optional<BoardState> s = Snapshot();
    if (!pm || !s) return false;
    const int num = std::uniform_int_distribution<int>(1, 2)(rng_);
    // Without uses left the boost is not tried and the roll becomes a trace.
    if ((num == 1 ? pm->ds.boost1 : pm->ds.boost2) <= 0) return false;
    // The fill boost on an empty cell, the remove boost on a block.
    Cells targets;
    // For boost 2 the right side is true and filled cells are collected; for boost 1 it is false
    // and empty cells are.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (s->filled[y][x] == (num == 2)) targets.push_back({x, y});
    if (targets.empty()) return false;
    const Vector2Int cell = targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(rng_)];
    auto at = scenes::CellScreenPosition(cell.x, cell.y);
    const std::string action = "boost_" + std::to_string(num);
    // The position is tested first, so the boost is not armed when there is no place to use it.
    if (!at || !TapAction(action)) return false;
    kind_ = Kind::Boost;
    saves_ = true;
    what_ = action + " on " + At(cell);
    linesThisMove_ = 0;
    Tap(*at);
    // Deferred because the remaining uses show only after the tap on the cell was played. The
    // disarming tap lands behind the two settling frames from StartMove and still belongs to this
    // move.
    Then([this, num, action] {
        // It stays armed while uses are left: disarm it, as a player would.
        const FieldController* fc = FieldController::Inst();
        if (fc && fc->boostNum.Value() == num) TapAction(action);
    });
    return true;
}

// Opens a window and leaves it open: the next move finds it in React and closes it.
void Bot::PlanWindow() {
    kind_ = Kind::Window;
    const int which = std::uniform_int_distribution<int>(0, 5)(rng_);
    const auto shows = [this](const char* w) {
        // Not every tap opens its window (a gift still counting): no answer is fine.
        WaitFor([n = std::string(w)] { return WindowShown(n); }, 2 * kSecond, "");
    };
    switch (which) {
        case 0:
            what_ = "settings";
            if (TapAction("settings")) return shows("settings");
            break;
        case 1:
            what_ = "shop";
            if (TapObject("ShopOpen")) return shows("shop");
            break;
        case 2:
            what_ = "gift";
            if (TapAction("gift_screen_open")) return shows("gift");
            break;
        case 3:
            what_ = "bonus";
            if (TapAction("reward_ads_screen_open")) return shows("rewardAds");
            break;
        case 4:
            what_ = "exit window (back key)";
            Events({{InputEventType::BackKey, 0, {}, {}, 0, 0}});
            return shows("exit");
        // Going to the background is a save moment, so the stored record is compared after it. The
        // stay lasts 1 to 30 frames, and the pause window may show on return.
        default:
            kind_ = Kind::Pause;
            saves_ = true;
            what_ = "the background and back";
            Events({{InputEventType::Pause, 0, {}, {}, 0, 0}});
            Frames(std::uniform_int_distribution<int>(1, 30)(rng_));
            Events({{InputEventType::Resume, 0, {}, {}, 0, 0}});
            return shows("pause");
    }
    Frames(1);  // that window's button is not up now
}

std::string Bot::Report() const {
    std::ostringstream out;
    out << "bot: " << moves_ << " moves on seed " << seed_ << " (";
    for (int k = 0; k < static_cast<int>(Kind::Count); ++k)
        out << (k ? ", " : "") << KindName(static_cast<Kind>(k)) << " " << byKind_[k];
    out << ")\n";
    std::vector<int> scores = finishedScores_;
    // The list is thus not empty even when no game was finished, which the average and the maximum
    // below rely on. games_ starts at 1 for the same reason.
    scores.push_back(gameBest_);  // the game in progress
    double sum = 0;
    for (int sc : scores) sum += sc;
    char buf[160];
    std::snprintf(buf, sizeof buf, "bot: games %ld; score average %.1f, best %d; lines cleared per game %.2f\n", games_,
                  sum / static_cast<double>(scores.size()), *std::max_element(scores.begin(), scores.end()),
                  static_cast<double>(lines_) / static_cast<double>(games_));
    out << buf;
    std::vector<double> t = moveSeconds_;
    std::sort(t.begin(), t.end());
    if (!t.empty()) {
        // The index is cut down to a whole number and held to the last entry: with 4 timings the
        // median is entry 2 and p99 is entry 3, counted from 0.
        const auto at = [&t](double q) { return t[std::min(t.size() - 1, static_cast<std::size_t>(q * t.size()))]; };
        out << "bot: time per move: median " << Ms(at(0.5)) << ", p99 " << Ms(at(0.99)) << ", max " << Ms(t.back())
            << "\n";
    }
    out << "bot: memory (resident): start " << Mib(startKb_) << ", end " << Mib(ResidentKb()) << ", peak "
        << Mib(PeakResidentKb()) << " (peak before the bot: " << Mib(startPeakKb_) << ")\n";
    if (!memory_.empty()) {
        out << "bot: memory by move (resident / live heap):";
        for (const MemorySample& m : memory_)
            out << (&m == &memory_.front() ? " " : ", ") << m.move << " " << Mib(m.residentKb) << " / "
                << Mib(m.heapKb);
        out << "\n";
    }
    // Read before the trim below, which would shrink the figure for memory that is freed but kept.
    const HeapKb heap = Heap();
    out << "bot: heap (the allocator): live allocations start " << Mib(startHeapKb_) << ", end " << Mib(heap.live)
        << "; freed but kept " << Mib(heap.free);
#if !defined(MB_BOT_HEAP_FROM_SANITIZER) && defined(__GLIBC__)
    malloc_trim(0);  // the run is over: what resident memory is once the kept free memory goes back
    out << "; resident once it is handed back (malloc_trim) " << Mib(ResidentKb());
#endif
    out << "\n";
    return out.str();
}

}  // namespace bot
