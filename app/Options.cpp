#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <regex>

OptionsResult ParseOptions(int argc, const char* const* argv, AppOptions& out) {
    CLI::App app{"Mirabloc Puzzle — draw falling-block figures onto a 10 x 10 board.", "mirabloc"};
    std::string window;
    app.add_option("--data-dir", out.dataDir, "Folder for the saved game, settings, logs and shares");
    app.add_option("--lang", out.lang, "Language of the game's texts instead of the system's")
        ->check(CLI::IsMember({"en", "ru"}));
    app.add_option("--seed", out.seed, "Seed of the random generator (0: a new one every run)");
    app.add_flag("--headless", out.headless, "Run without a window, at a fixed step, as fast as possible");
    app.add_option("--script", out.script, "Replay timed input from this file (one command a line)")
        ->check(CLI::ExistingFile);
    app.add_option("--scene", out.scene, "Start in this scene instead of the first one");
    app.add_option("--window", window, "Window size as WIDTHxHEIGHT, e.g. 540x960");
    app.add_option("--ads", out.ads, "Advertising: simulated, none or instant")
        ->check(CLI::IsMember({"simulated", "none", "instant"}));
    app.add_option("--fps", out.fps, "Target frame rate")->check(CLI::Range(1, 240));
    app.add_option("--frames", out.frames, "Headless: stop after this many frames")->check(CLI::PositiveNumber);
    app.add_flag("--software-render", out.softwareRender,
                 "Draw with the CPU even when a GPU renderer exists (faster on virtual displays)");
    app.add_option("--assets", out.assetsDir, "Folder holding the game's generated assets (sound/…)");

    OptionsResult result;
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.action = OptionsResult::Action::Exit;
        result.exitCode = 0;
        result.message = app.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.action = OptionsResult::Action::Exit;
        result.exitCode = 2;
        result.message = std::string(e.what()) + "\nRun with --help for the options.";
        return result;
    }
    if (!window.empty()) {
        static const std::regex pattern(R"((\d{2,5})x(\d{2,5}))");
        std::smatch m;
        int w = 0, h = 0;
        if (std::regex_match(window, m, pattern)) {
            w = std::stoi(m[1]);
            h = std::stoi(m[2]);
        }
        if (w < 120 || h < 120 || w > 8192 || h > 8192) {
            result.action = OptionsResult::Action::Exit;
            result.exitCode = 2;
            result.message = "--window: expected WIDTHxHEIGHT between 120 and 8192 pixels, got \"" + window + "\"";
            return result;
        }
        out.windowWidth = w;
        out.windowHeight = h;
    }
    return result;
}
