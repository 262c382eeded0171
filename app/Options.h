// The command line of the game's program. Every value is checked here, once: a value out
// of its range, not a number, or empty is bad usage with a message naming the option.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Expected.h"

struct AppOptions {
    std::string dataDir;    // empty: the platform's folder for the game
    std::string lang;       // empty: the system language
    uint32_t seed = 0;      // 0: a fresh seed every run
    bool headless = false;  // no window; fixed 1/60 s steps as fast as possible
    std::string script;     // timed input to replay
    std::string scene;      // start here instead of the first scene
    int windowWidth = 540;
    int windowHeight = 960;
    bool windowGiven = false;  // --window was given: it wins over the remembered size
    std::string ads = "simulated";
    int fps = 60;
    long frames = -1;             // headless: stop after this many frames (-1: run until quit)
    std::string assetsDir;        // empty: next to the program, then the build's assets
    bool softwareRender = false;  // skip the GPU renderer (remote or virtual displays)
    bool fpsLabel = false;        // the frame-rate label over every scene, the Game scene too
    // The window's renderer: "auto" (the GPU's, unless its OpenGL is a software
    // rasteriser), "gl" or "software" (--software-render is the same as "software").
    std::string renderer = "auto";
    std::string record;       // write the run's input here as a replayable script
    long botMoves = 0;        // the soak bot plays this many moves (0: no bot)
    std::string dumpAtExit;   // write the game's dump here when the run ends
    std::string confirmFile;  // the bot appends a line here after every move (needs --bot)

    static constexpr int kMinWindow = 120, kMaxWindow = 8192;  // pixels, either side
    static constexpr int kMaxFps = 240;
    static constexpr long kMaxFrames = 100'000'000;  // some 19 days of game time at 60 frames a second
    static constexpr long kMaxBotMoves = 100'000'000;
};

// What the command line asks for: a run with these options, or the help text and stop.
struct CommandLine {
    AppOptions options;
    std::optional<std::string> help;  // --help: print this and exit 0
};

// The exit code of bad usage (an unknown option, a bad value).
inline constexpr int kUsageExitCode = 2;

// The options, or why the command line is bad usage (the message ends with a pointer to
// --help).
Expected<CommandLine> ParseOptions(int argc, const char* const* argv);
