// The command line of the game's program.
#pragma once

#include <cstdint>
#include <string>

struct AppOptions {
    std::string dataDir;    // empty: the platform's folder for the game
    std::string lang;       // empty: the system language
    uint32_t seed = 0;      // 0: a fresh seed every run
    bool headless = false;  // no window; fixed 1/60 s steps as fast as possible
    std::string script;     // timed input to replay
    std::string scene;      // start here instead of the first scene
    int windowWidth = 540;
    int windowHeight = 960;
    std::string ads = "simulated";
    int fps = 60;
    long frames = -1;             // headless: stop after this many frames (-1: run until quit)
    std::string assetsDir;        // empty: next to the program, then the build's assets
    bool softwareRender = false;  // skip the GPU renderer (remote or virtual displays)
};

struct OptionsResult {
    enum class Action { Run, Exit } action = Action::Run;
    int exitCode = 0;
    std::string message;  // help text or the error, for the caller to print
};

OptionsResult ParseOptions(int argc, const char* const* argv, AppOptions& out);
