// Timed input for replays and scenario runs: one command a line, '#' starts a comment.
//
//   wait SECONDS        frames N            tap X Y (reference-canvas units)
//   tap-action NAME [ID]                    tap-object NAME   hover X Y   hold X Y SECONDS
//   press-cell X Y      drag-cell X Y       hover-cell X Y    release
//   key back            text STRING         pause             resume
//   key NAME            (back, left, right, up, down, w, a, s, d, space, enter, tab,
//                        shift+tab, backspace, ctrl+z: as the window sends them)
//   screenshot FILE     dump FILE           quit
//   clock +SECONDS      clock -SECONDS      (the headless run's wall clock, on or back)
//
// A recording (--record) is a script too, written with a few more commands:
//   seed N   screen W H   scene NAME   lang en|ru   ads MODE   wall-clock MS
//                       the header: the run's settings, read before the run starts (only
//                       before every other command, each at most once)
//   step SECONDS        the delta of the frames that follow (headless; default 1/60 s)
//   pointer-down X Y [ID]   pointer-move X Y [ID]   pointer-up X Y [ID]
//                       raw pointer events at SCREEN pixels (origin top-left, y down) of the
//                       header's screen; pointer ID (0 … 9, default 0)
//   back-key   app-pause   app-resume   window-close   window-resize W H   text-bytes HEX
//                       the other raw events; text-bytes carries UTF-8 as hex digits
// The raw events are queued for the next frame to pass and take no time themselves: the
// `frames N` after them lets the frames pass, so several events can share a frame.
//
// Every position becomes pointer events at a screen position, exactly like the mouse.
// Numbers are read once, when the script is parsed: a number out of its range, not
// finite, or with anything after it is an error naming the line, so a running script
// never meets a bad one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Expected.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

struct ScriptCommand {
    int line = 0;
    std::string name;
    // The words of the commands that take words: a name (tap-action, tap-object), a file,
    // "back", the text (the rest of the line). Numbers are read into the fields below.
    std::vector<std::string> args;
    // The numbers of the arguments, checked at parse time; the ones the command has.
    Vector2 at;             // tap, hover, hold: reference-canvas position
    Vector2Int cell;        // press-cell, drag-cell, hover-cell
    double seconds = 0;     // wait, hold; clock: signed
    long count = 0;         // frames; seed
    std::optional<int> id;  // tap-action; the raw pointer commands' pointer
};

// The settings a script's header gives the run (a recording's first lines).
struct ScriptHeader {
    std::optional<std::uint32_t> seed;
    std::optional<Vector2Int> screen;  // pixels
    std::optional<std::string> scene, lang, ads;
    std::optional<std::int64_t> wallClockMs;  // the wall clock at the start, UTC milliseconds
};
// The header lines at the start of the commands.
ScriptHeader ReadScriptHeader(const std::vector<ScriptCommand>& commands);
struct AppOptions;
// Gives the run the header's settings: each one the command line left at its default is
// taken; one the command line set to something else is a failure naming both, since the
// replay would not be the recorded run.
Expected<> ApplyScriptHeader(const ScriptHeader& header, AppOptions& options);

// Limits of what a script may say. A script is held in memory whole (and each command
// costs some ten times its text), so a larger file is refused rather than read.
struct ScriptLimits {
    static constexpr std::size_t kMaxBytes = 4u << 20;         // 4 MiB: hundreds of thousands of commands
    static constexpr double kMaxSeconds = 86400;               // wait, hold: one day of game time
    static constexpr long kMaxFrames = 100'000'000;            // frames: some 19 days at 60 frames a second
    static constexpr float kMaxCoordinate = 100000;            // |X|, |Y| in canvas units (the canvas is 1080 x 1920)
    static constexpr double kMaxClockSeconds = 3'153'600'000;  // clock: 100 years (of 365 days) either way
    static constexpr double kMaxStep = 0.1;                    // step: the longest frame a window run steps
    static constexpr int kMaxPointerId = 9;                    // pointer-*: ten fingers
};

// The commands, or "line N: why" for the first line that is not valid.
Expected<std::vector<ScriptCommand>> ParseScript(const std::string& text);
// Reads and parses a script file; refuses one larger than ScriptLimits::kMaxBytes
// without reading it.
Expected<std::vector<ScriptCommand>> LoadScript(const std::string& path);

// What the runner needs from the running game. Each lookup returns nothing (or why)
// when the target does not exist, which stops the run.
struct ScriptWorld {
    std::function<Vector2(Vector2 canvas)> canvasToScreen;
    std::function<std::optional<Vector2>(const std::string& action, std::optional<int> id)> findButton;
    std::function<std::optional<Vector2>(int x, int y)> findCell;
    // The screen centre of the named active UI object of the scene, or why there is none.
    std::function<Expected<Vector2>(const std::string& name)> findObject;
    std::function<std::string(const std::string& path)> screenshot;  // error text, empty on success
    std::function<std::string(const std::string& path)> dump;        // error text, empty on success
    std::function<double()> unscaledTime;
    // Moves the wall clock by that many seconds (negative: back); error text, empty on
    // success (a window run reads the system clock, which no script moves).
    std::function<std::string(double seconds)> moveClock;
    // A window run steps its frames with the wall clock: `step` stops it with an error.
    bool windowed = false;
};

class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptCommand> commands, ScriptWorld world, ScriptedEventSource& events);

    enum class State { Running, Finished, Quit, Failed };
    // Called once before every frame: runs commands until one takes time.
    State BeforeFrame();
    State state() const { return state_; }
    const std::string& error() const { return error_; }  // "line N: …"
    static constexpr int kFailureExitCode = 3;
    // The delta of the coming frame in a headless run: 1/60 s unless a `step` line said.
    double step() const { return step_; }
    static constexpr double kDefaultStep = 1.0 / 60;

private:
    bool RunOne(const ScriptCommand& c);  // false: it takes time, resume here next frame
    void Fail(const ScriptCommand& c, const std::string& why);
    void Press(Vector2 at);

    std::vector<ScriptCommand> commands_;
    ScriptWorld world_;
    ScriptedEventSource& events_;
    std::size_t next_ = 0;
    State state_ = State::Running;
    std::string error_;
    // A command in progress.
    long framesLeft_ = 0;
    double waitUntil_ = -1;
    double holdUntil_ = -1;        // hold: the up goes in the first frame at or after this time
    bool pendingRelease_ = false;  // tap: the up goes in the next frame
    Vector2 pointer_;
    bool pressed_ = false;
    double step_ = kDefaultStep;
};
