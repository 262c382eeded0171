// Timed input for replays and scenario runs: one command a line, '#' starts a comment.
//
//   wait SECONDS        frames N            tap X Y (reference-canvas units)
//   tap-action NAME [ID]                    press-cell X Y   drag-cell X Y   release
//   key back            text STRING         screenshot FILE  dump FILE       quit
//
// Every position becomes pointer events at a screen position, exactly like the mouse.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error;  // "line N: …" when the script is not valid
    bool ok() const { return error.empty(); }
};

ScriptParse ParseScript(const std::string& text);

// What the runner needs from the running game. Each lookup returns nothing when the
// target does not exist, which stops the run.
struct ScriptWorld {
    std::function<Vector2(Vector2 canvas)> canvasToScreen;
    std::function<std::optional<Vector2>(const std::string& action, std::optional<int> id)> findButton;
    std::function<std::optional<Vector2>(int x, int y)> findCell;
    std::function<std::string(const std::string& path)> screenshot;  // error text, empty on success
    std::function<std::string(const std::string& path)> dump;        // error text, empty on success
    std::function<double()> unscaledTime;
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

private:
    bool RunOne(const ScriptCommand& c);  // false: it takes time, resume here next frame
    void Fail(const ScriptCommand& c, const std::string& why);

    std::vector<ScriptCommand> commands_;
    ScriptWorld world_;
    ScriptedEventSource& events_;
    std::size_t next_ = 0;
    State state_ = State::Running;
    std::string error_;
    // A command in progress.
    long framesLeft_ = 0;
    double waitUntil_ = -1;
    bool pendingRelease_ = false;  // tap: the up goes in the next frame
    Vector2 pointer_;
    bool pressed_ = false;
};
