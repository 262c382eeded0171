#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/Script.h"
#include "platform/engine/Engine.h"

namespace {
OptionsResult Parse(std::vector<const char*> args, AppOptions& o) {
    args.insert(args.begin(), "mirabloc");
    return ParseOptions(static_cast<int>(args.size()), args.data(), o);
}

TEST(AppOptions, ValuesAndErrors) {
    AppOptions o;
    auto r = Parse({"--headless", "--seed", "42", "--lang", "ru", "--window", "720x1280", "--ads", "none", "--fps",
                    "30", "--data-dir", "/tmp/x", "--frames", "10"},
                   o);
    EXPECT_EQ(r.action, OptionsResult::Action::Run);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.lang, "ru");
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_EQ(o.ads, "none");
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.frames, 10);

    AppOptions h;
    r = Parse({"--help"}, h);
    EXPECT_EQ(r.action, OptionsResult::Action::Exit);
    EXPECT_EQ(r.exitCode, 0);
    for (const char* opt :
         {"--data-dir", "--lang", "--seed", "--headless", "--script", "--scene", "--window", "--ads", "--fps"})
        EXPECT_NE(r.message.find(opt), std::string::npos) << opt;

    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},         {"--lang", "de"},
        {"--window", "big"}, {"--window", "10x10"},
        {"--ads", "always"}, {"--fps", "0"},
        {"--seed", "-1"},    {"--script", "/no/such/file"},
        {"--fps", "abc"},    {"--window", "800x99999"},
    };
    for (const auto& args : bad) {
        AppOptions b;
        r = Parse(args, b);
        EXPECT_EQ(r.action, OptionsResult::Action::Exit) << args[0];
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_FALSE(r.message.empty());
    }
}

TEST(ScriptParse, AcceptsTheLanguageAndNamesTheBadLine) {
    auto p = ParseScript("# a replay\nwait 0.5\nframes 3  # trailing comment\n\ntap 540 960\n"
                         "tap-action play\ntap-action boost 1\npress-cell 0 0\ndrag-cell 1 0\nrelease\n"
                         "key back\ntext hello world\nscreenshot out.png\ndump out.json\nquit\n");
    ASSERT_TRUE(p.ok()) << p.error;
    ASSERT_EQ(p.commands.size(), 13u);
    EXPECT_EQ(p.commands[0].line, 2);
    EXPECT_EQ(p.commands[9].args, (std::vector<std::string>{"hello world"}));

    const std::vector<std::pair<std::string, std::string>> bad = {
        {"wait 1\njump 3\n", "line 2: unknown command \"jump\""},
        {"wait\n", "line 1: wait takes 1 argument(s)"},
        {"wait -1\n", "line 1: wait needs SECONDS >= 0"},
        {"frames 1.5\n", "line 1: frames needs a whole N >= 0"},
        {"\n\npress-cell a 1\n", "line 3: press-cell needs whole X Y"},
        {"key home\n", "line 1: only \"key back\" is known"},
        {"tap 1\n", "line 1: tap takes 2 argument(s)"},
        {"release now\n", "line 1: release takes 0 argument(s)"},
        {"tap-action a b\n", "line 1: tap-action ID must be whole"},
    };
    for (auto& [text, error] : bad) EXPECT_EQ(ParseScript(text).error, error) << text;
}

struct Harness {
    Engine engine{EngineOptions{1}};
    ScriptedEventSource events;
    std::vector<std::string> shots;
    ScriptWorld world;
    Harness() {
        engine.SetEventSource(&events);
        world.canvasToScreen = [](Vector2 c) { return c * 0.5f; };
        world.findButton = [](const std::string& a, std::optional<int>) -> std::optional<Vector2> {
            if (a == "play") return Vector2{10, 20};
            return std::nullopt;
        };
        world.findCell = [](int x, int y) -> std::optional<Vector2> {
            if (x < 0 || x > 9 || y < 0 || y > 9) return std::nullopt;
            return Vector2{100.0f + x * 10, 500.0f - y * 10};
        };
        world.screenshot = [this](const std::string& p) {
            shots.push_back(p + "@" + std::to_string(engine.clock.frameCount));
            return std::string();
        };
        world.dump = [](const std::string& p) { return p == "bad" ? std::string("cannot write") : std::string(); };
        world.unscaledTime = [this] { return engine.clock.unscaledTime; };
    }
    // Runs until the script stops; returns the frames stepped and what the input saw.
    int Run(ScriptRunner& r, std::vector<std::string>* seen = nullptr, int limit = 1000) {
        int frames = 0;
        while (r.BeforeFrame() == ScriptRunner::State::Running && frames < limit) {
            engine.Step(1.0 / 60);
            ++frames;
            if (seen)
                for (auto& e : engine.Input().EventsThisFrame())
                    seen->push_back(std::to_string(engine.clock.frameCount) + ":" +
                                    std::to_string(static_cast<int>(e.type)) + "@" +
                                    std::to_string(static_cast<int>(e.position.x)) + "," +
                                    std::to_string(static_cast<int>(e.position.y)));
        }
        return frames;
    }
};

TEST(ScriptRun, WaitsFramesAndPointerPaths) {
    Harness h;
    auto p = ParseScript("wait 0.5\nscreenshot a.png\nframes 2\ntap 100 200\npress-cell 0 0\ndrag-cell 1 0\nrelease\n"
                         "tap-action play\n");
    ASSERT_TRUE(p.ok());
    ScriptRunner r(p.commands, h.world, h.events);
    std::vector<std::string> seen;
    h.Run(r, &seen);
    EXPECT_EQ(r.state(), ScriptRunner::State::Finished);
    // 0.5 s at 60 fps is 30 frames; the screenshot comes right after them.
    EXPECT_EQ(h.shots, (std::vector<std::string>{"a.png@30"}));
    const int move = static_cast<int>(InputEventType::PointerMove),
              down = static_cast<int>(InputEventType::PointerDown), up = static_cast<int>(InputEventType::PointerUp);
    auto ev = [](int frame, int type, int x, int y) {
        return std::to_string(frame) + ":" + std::to_string(type) + "@" + std::to_string(x) + "," + std::to_string(y);
    };
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  ev(33, move, 50, 100), ev(33, down, 50, 100), ev(34, up, 50, 100),  // tap, canvas → screen
                  ev(35, move, 100, 500), ev(35, down, 100, 500),                     // press-cell 0 0
                  ev(36, move, 110, 500),                                             // drag-cell 1 0
                  ev(37, up, 110, 500),                                               // release
                  ev(38, move, 10, 20), ev(38, down, 10, 20), ev(39, up, 10, 20),     // tap-action
              }));
}

TEST(ScriptRun, MissingTargetsStopTheRunWithTheLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"frames 1\ntap-action shop\n", "line 2: no active button with action \"shop\""},
        {"press-cell 10 0\n", "line 1: no board cell (10, 0) on screen"},
        {"dump bad\n", "line 1: dump bad: cannot write"},
    };
    for (auto& [text, error] : cases) {
        Harness h;
        ScriptRunner r(ParseScript(text).commands, h.world, h.events);
        h.Run(r);
        EXPECT_EQ(r.state(), ScriptRunner::State::Failed);
        EXPECT_EQ(r.error(), error);
    }
    Harness h;
    ScriptRunner r(ParseScript("frames 3\nquit\nframes 100\n").commands, h.world, h.events);
    EXPECT_EQ(h.Run(r), 3);
    EXPECT_EQ(r.state(), ScriptRunner::State::Quit);
}
}  // namespace
