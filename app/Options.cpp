/*
 * Turns the command line into an AppOptions, or into a message saying why it cannot be used. CLI11
 * only splits the arguments: it stores each value as plain text and sets the flags directly.
 * ParseOptions then walks the values that were given, converts or matches each through the small
 * checkers in the unnamed namespace, and stops at the first bad one. Rules that involve two
 * options come last, once every value is in place, so the order on the command line does not
 * matter to them.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace {
std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A whole number in [lo, hi] with nothing before or after it.
template <class T> std::optional<T> Whole(std::string_view s, T lo, T hi) {
    // from_chars takes no leading space or plus sign and reports overflow through ec. The end
    // check refuses a partly read text: "60x" parses as 60 but stops before the x.
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || value < lo || value > hi) return std::nullopt;
    return value;
}

// The limits in the message are the ones tested, so they cannot drift apart: --fps 300 gives
// "--fps: expected a whole number from 1 to 240, got "300"".
template <class T> Expected<T> WholeOption(const std::string& option, const std::string& text, T lo, T hi) {
    if (auto v = Whole<T>(text, lo, hi)) return *v;
    return Failure(option + ": expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                   ", got " + Quoted(text));
}

// The match is exact, case included, so "EN" is refused where "en" is allowed. The allowed words
// are joined for the message only after none matched.
Expected<> OneOf(const std::string& option, const std::string& text, const std::vector<std::string>& allowed) {
    for (const std::string& a : allowed)
        if (text == a) return {};
    std::string list;
    for (const std::string& a : allowed) list += (list.empty() ? "" : ", ") + a;
    return Failure(option + ": expected one of " + list + ", got " + Quoted(text));
}

Expected<> Window(const std::string& text, AppOptions& out) {
    const auto fail = [&] {
        return Failure("--window: expected WIDTHxHEIGHT, each from " + std::to_string(AppOptions::kMinWindow) + " to " +
                       std::to_string(AppOptions::kMaxWindow) + " pixels, got " + Quoted(text));
    };
    // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because the
    // second half, "960x2", is not a whole number. A missing half is an empty text, which Whole
    // refuses too.
    const auto x = text.find('x');
    if (x == std::string::npos) return fail();
    auto w = Whole<int>(std::string_view(text).substr(0, x), AppOptions::kMinWindow, AppOptions::kMaxWindow);
    auto h = Whole<int>(std::string_view(text).substr(x + 1), AppOptions::kMinWindow, AppOptions::kMaxWindow);
    if (!w || !h) return fail();
    // Written only after both halves passed, so a refused size leaves the defaults and windowGiven
    // untouched.
    out.windowWidth = *w;
    out.windowHeight = *h;
    out.windowGiven = true;
    return {};
}
}  // namespace

Expected<CommandLine> ParseOptions(int argc, const char* const* argv) {
    CLI::App app{"Mirabloc Puzzle — draw falling-block figures onto a 10 x 10 board.", "mirabloc"};
    CommandLine line;
    AppOptions& out = line.options;
    // Every value is taken as text and checked below, so each bad one gets the same kind of
    // message (and none prints the range of a double).
    struct Valued {
        const char* name;
        const char* help;
        std::string text;
        CLI::Option* option = nullptr;
    };
    // Each entry needs a branch of the same name in the chain below; without one its value would
    // be parsed and then dropped.
    Valued valued[] = {
        {"--data-dir", "Folder for the saved game, settings, logs and shares", {}},
        {"--lang", "Language of the game's texts instead of the system's: en or ru", {}},
        {"--seed", "Seed of the random generator, 0 to 4294967295 (0: a new one every run)", {}},
        {"--script", "Replay timed input from this file (one command a line)", {}},
        {"--scene", "Start in this scene instead of the first one", {}},
        {"--window", "Window size as WIDTHxHEIGHT, e.g. 540x960", {}},
        {"--ads", "Advertising: simulated, none or instant", {}},
        {"--fps", "Target frame rate, 1 to 240", {}},
        {"--frames", "Headless: stop after this many frames (1 to 100000000)", {}},
        {"--assets", "Folder holding the game's generated assets (sound/…)", {}},
        {"--renderer", "Window renderer: gl or software (default: gl unless its OpenGL draws on the CPU)", {}},
        {"--record", "Write every input of the run to this file, as a script that replays it", {}},
        {"--bot", "The soak bot plays this many moves through the pointer (1 to 100000000)", {}},
        {"--dump-at-exit", "Write the running game as JSON to this file when the run ends", {}},
        {"--confirm-file", "The bot appends each move's number and stored record to this file", {}},
    };
    // CLI11 keeps a reference to v.text and fills it during parse, so the array must stay in place
    // until the values have been read.
    for (Valued& v : valued) v.option = app.add_option(v.name, v.text, v.help);
    app.add_flag("--headless", out.headless, "Run without a window, at a fixed step, as fast as possible");
    app.add_flag("--software-render", out.softwareRender,
                 "Draw with the CPU even when a GPU renderer exists (faster on virtual displays)");
    app.add_flag("--fps-label", out.fpsLabel, "Show the frame rate in the top left corner of every scene");

    const auto usage = [](const std::string& why) { return Failure(why + "\nRun with --help for the options."); };
    try {
        // CallForHelp derives from ParseError, so its handler has to come first, or --help would
        // be reported as bad usage.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        line.help = app.help();
        return line;
    } catch (const CLI::ParseError& e) { return usage(e.what()); }

    for (Valued& v : valued) {
        // The count tells an option left out from one given an empty value; the text is empty in
        // both cases.
        if (v.option->count() == 0) continue;
        const std::string name = v.name;
        const std::string& text = v.text;
        if (text.empty()) return usage(name + ": the value is empty (leave the option out for the default)");
        // Starts as success, and a branch that finds a fault replaces it. Some branches store the
        // text before the result is looked at; that does no harm, since a failure returns below
        // and the half-filled options go with it.
        Expected<> checked;
        if (name == "--data-dir") {
            out.dataDir = text;
        } else if (name == "--lang") {
            checked = OneOf(name, text, {"en", "ru"});
            out.lang = text;
        } else if (name == "--seed") {
            // The type is named because the two limits differ in type and could not be deduced
            // together. Being unsigned, it refuses "-1" outright instead of wrapping it.
            auto seed = WholeOption<uint32_t>(name, text, 0, UINT32_MAX);
            if (!seed) return usage(seed.Why());
            out.seed = *seed;
        } else if (name == "--script") {
            // With an error code the test does not throw: a path that cannot be examined counts as
            // no such file, and so does a folder.
            std::error_code ec;
            if (!std::filesystem::is_regular_file(text, ec))
                checked = Failure(name + ": no such file: " + Quoted(text));
            out.script = text;
        } else if (name == "--scene") {
            out.scene = text;
        } else if (name == "--window") {
            checked = Window(text, out);
        } else if (name == "--ads") {
            checked = OneOf(name, text, {"simulated", "none", "instant"});
            out.ads = text;
        } else if (name == "--fps") {
            auto fps = WholeOption<int>(name, text, 1, AppOptions::kMaxFps);
            if (!fps) return usage(fps.Why());
            out.fps = *fps;
        } else if (name == "--frames") {
            auto frames = WholeOption<long>(name, text, 1, AppOptions::kMaxFrames);
            if (!frames) return usage(frames.Why());
            out.frames = *frames;
        } else if (name == "--assets") {
            out.assetsDir = text;
        } else if (name == "--renderer") {
            checked = OneOf(name, text, {"gl", "software"});
            out.renderer = text;
        } else if (name == "--record") {
            out.record = text;
        } else if (name == "--bot") {
            auto moves = WholeOption<long>(name, text, 1, AppOptions::kMaxBotMoves);
            if (!moves) return usage(moves.Why());
            out.botMoves = *moves;
        } else if (name == "--dump-at-exit") {
            out.dumpAtExit = text;
        } else if (name == "--confirm-file") {
            out.confirmFile = text;
        }
        if (!checked) return usage(checked.Why());
    }
    if (out.softwareRender) {  // the older spelling of --renderer software
        // Only an explicit gl conflicts; the default "auto" and "software" both end up as
        // software.
        if (out.renderer == "gl") return usage("--software-render: contradicts --renderer gl");
        out.renderer = "software";
    }
    // A given --bot is at least 1, so 0 reliably means that no bot was asked for, here and in the
    // next check.
    if (out.botMoves > 0 && !out.script.empty())
        return usage("--bot and --script: the bot plays on its own (record its run with --record)");
    if (!out.confirmFile.empty() && out.botMoves == 0)
        return usage("--confirm-file: only the bot confirms its moves (give --bot)");
    return line;
}
