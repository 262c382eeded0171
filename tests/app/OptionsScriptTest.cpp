/*
 * Checks the program's command line and its script language, from raw text to input events
 * arriving in a running engine. Argument lists go through ParseOptions, and script text goes
 * through ParseScript into a list of commands that a ScriptRunner then plays. Harness joins the
 * runner to a real engine: the runner queues events in a shared event source before each frame,
 * and the engine's step delivers them. The world's callbacks stand between the two, turning
 * buttons, cells and object names into screen points and reporting failures as text. The last
 * tests cover recorded scripts, whose header lines are read from the parsed commands and then
 * merged into the program's options.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "app/GameDump.h"
#include "app/Options.h"
#include "app/Script.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"

namespace {
// Takes the list by value, so the program name can be put in front without touching the caller's
// table rows, which are read again for failure messages.
Expected<CommandLine> Parse(std::vector<const char*> args) {
    // The first entry of an argument array is the program's name, so without this line the first
    // real option would stand in its place.
    args.insert(args.begin(), "mirabloc");
    return ParseOptions(static_cast<int>(args.size()), args.data());
}

// One long command line sets many options at once; the blocks after it check defaults, the
// renderer alias, range ends, the help text and the options that depend on --bot.
TEST(AppOptions, ValuesAndHelp) {
    auto r = Parse({"--headless", "--seed", "42", "--lang", "ru", "--window", "720x1280", "--ads", "none", "--fps",
                    "30", "--data-dir", "/tmp/x", "--frames", "10", "--scene", "Game", "--assets", "/tmp/a"});
    // Must stay an ASSERT: the lines below dereference the result, which holds options only when
    // parsing succeeded.
    ASSERT_TRUE(r) << r.Why();
    ASSERT_FALSE(r->help);
    const AppOptions& o = r->options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.lang, "ru");
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_EQ(o.ads, "none");
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.scene, "Game");
    EXPECT_EQ(o.assetsDir, "/tmp/a");

    // Left out, every option keeps its default.
    auto d = Parse({});
    // With an empty list only the program name is left, so argc is 1 and what comes back is the
    // defaults alone.
    ASSERT_TRUE(d) << d.Why();
    EXPECT_EQ(d->options.seed, 0u);
    // Minus one lies outside the range --frames accepts (1 to 100000000), so the default cannot be
    // confused with a number the user typed.
    EXPECT_EQ(d->options.frames, -1);
    EXPECT_EQ(d->options.windowWidth, 540);
    EXPECT_EQ(d->options.windowHeight, 960);
    EXPECT_EQ(d->options.ads, "simulated");
    EXPECT_EQ(d->options.renderer, "auto");

    // The window's renderer: chosen by itself, forced either way, --software-render as an alias.
    const std::pair<std::vector<const char*>, const char*> renderers[] = {
        {{"--renderer", "gl"}, "gl"},
        {{"--renderer", "software"}, "software"},
        {{"--software-render"}, "software"},
        {{"--software-render", "--renderer", "software"}, "software"},
    };
    // Naming software twice, by the alias and by --renderer, is agreement and passes; the alias
    // beside --renderer gl is in the table of refusals in the next test.
    for (const auto& [args, renderer] : renderers) {
        auto r = Parse(args);
        ASSERT_TRUE(r) << r.Why();
        EXPECT_EQ(r->options.renderer, renderer) << args[0];
    }

    // The ends of every range are accepted.
    auto edges = Parse({"--seed", "4294967295", "--frames", "100000000", "--fps", "240", "--window", "120x8192"});
    // Partner of the refusals below: 4294967295 is the largest 32-bit unsigned value and passes
    // here, while 4294967296 is refused there. Likewise 100000000 frames pass and 100000001 do
    // not.
    ASSERT_TRUE(edges) << edges.Why();
    EXPECT_EQ(edges->options.seed, 4294967295u);
    EXPECT_EQ(edges->options.frames, 100000000);
    EXPECT_EQ(edges->options.fps, 240);
    EXPECT_EQ(edges->options.windowWidth, 120);
    EXPECT_EQ(edges->options.windowHeight, 8192);

    auto h = Parse({"--help"});
    ASSERT_TRUE(h);
    // A request for help is a successful parse that carries the help text, not an error.
    ASSERT_TRUE(h->help);
    // The list is kept by hand, so an option added to the parser is checked for its help entry
    // only once it is named here.
    for (const char* opt : {"--data-dir", "--lang", "--seed", "--headless", "--script", "--scene", "--window", "--ads",
                            "--fps", "--frames", "--software-render", "--assets", "--renderer", "--record", "--bot",
                            "--dump-at-exit", "--confirm-file"})
        EXPECT_NE(h->help->find(opt), std::string::npos) << opt;

    // The bot plays on its own: a script beside it is bad usage.
    const std::string script = testing::TempDir() + "/mb-bot-and-script.txt";
    // The file has to exist, though it may be empty: a missing path is refused with "no such
    // file", and the clash with --bot would not be what the message names.
    std::FILE* f = std::fopen(script.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    auto both = Parse({"--bot", "5", "--script", script.c_str()});
    ASSERT_FALSE(both);
    EXPECT_NE(both.Why().find("--bot and --script"), std::string::npos) << both.Why();

    // Recording and the dump at exit go together with the bot, unlike a script; the move count
    // used is the upper end of its range.
    auto soak = Parse({"--bot", "100000000", "--record", "/tmp/r.txt", "--dump-at-exit", "/tmp/end.json"});
    ASSERT_TRUE(soak) << soak.Why();
    EXPECT_EQ(soak->options.botMoves, 100000000);
    EXPECT_EQ(soak->options.record, "/tmp/r.txt");
    EXPECT_EQ(soak->options.dumpAtExit, "/tmp/end.json");
    // Accepted only because --bot is present; the same option by itself is refused in the table
    // below.
    auto confirmed = Parse({"--bot", "5", "--confirm-file", "/tmp/c.txt"});
    ASSERT_TRUE(confirmed) << confirmed.Why();
    EXPECT_EQ(confirmed->options.confirmFile, "/tmp/c.txt");
}

// Each row pairs an argument list with a piece of the expected message. The piece is searched for,
// not compared whole, so some rows spell out the full reason and others stop once the option and
// the kind of mistake are clear.
TEST(AppOptions, EveryBadValueIsRefusedWithAShortMessageNamingTheOption) {
    const std::vector<std::pair<std::vector<const char*>, std::string>> bad = {
        {{"--bogus"}, "--bogus"},
        {{"--seed"}, "--seed"},  // no value at all
        {{"--lang", "de"}, "--lang: expected one of en, ru, got \"de\""},
        {{"--ads", "always"}, "--ads: expected one of simulated, none, instant, got \"always\""},
        {{"--window", "big"}, "--window: expected WIDTHxHEIGHT, each from 120 to 8192 pixels, got \"big\""},
        {{"--window", "10x10"}, "--window: expected WIDTHxHEIGHT"},
        {{"--window", "800x99999"}, "--window: expected WIDTHxHEIGHT"},
        {{"--window", "540x960x"}, "--window: expected WIDTHxHEIGHT"},
        {{"--window", "x960"}, "--window: expected WIDTHxHEIGHT"},
        {{"--window", "540x99999999999999999999"}, "--window: expected WIDTHxHEIGHT"},
        {{"--fps", "0"}, "--fps: expected a whole number from 1 to 240, got \"0\""},
        {{"--fps", "abc"}, "--fps: expected a whole number from 1 to 240, got \"abc\""},
        {{"--fps", "30.5"}, "--fps: expected a whole number"},
        {{"--seed", "-1"}, "--seed: expected a whole number from 0 to 4294967295, got \"-1\""},
        {{"--seed", "4294967296"}, "--seed: expected a whole number from 0 to 4294967295"},
        {{"--seed", "99999999999999999999"}, "--seed: expected a whole number from 0 to 4294967295"},
        {{"--seed", "7 "}, "--seed: expected a whole number"},
        {{"--frames", "99999999999999999999"}, "--frames: expected a whole number from 1 to 100000000"},
        {{"--frames", "100000001"}, "--frames: expected a whole number from 1 to 100000000"},
        {{"--frames", "0"}, "--frames: expected a whole number from 1 to 100000000, got \"0\""},
        {{"--frames", "-5"}, "--frames: expected a whole number"},
        {{"--frames", "1e3"}, "--frames: expected a whole number"},
        {{"--script", "/no/such/file"}, "--script: no such file: \"/no/such/file\""},
        {{"--script", "/"}, "--script: no such file"},
        // An empty value is a mistake, not a request for the default.
        {{"--data-dir", ""}, "--data-dir: the value is empty"},
        {{"--lang", ""}, "--lang: the value is empty"},
        {{"--seed", ""}, "--seed: the value is empty"},
        {{"--script", ""}, "--script: the value is empty"},
        {{"--scene", ""}, "--scene: the value is empty"},
        {{"--window", ""}, "--window: the value is empty"},
        {{"--ads", ""}, "--ads: the value is empty"},
        {{"--fps", ""}, "--fps: the value is empty"},
        {{"--frames", ""}, "--frames: the value is empty"},
        {{"--assets", ""}, "--assets: the value is empty"},
        {{"--renderer", ""}, "--renderer: the value is empty"},
        {{"--renderer", "vulkan"}, "--renderer: expected one of gl, software, got \"vulkan\""},
        {{"--renderer", "gl", "--software-render"}, "--software-render: contradicts --renderer gl"},
        {{"--record", ""}, "--record: the value is empty"},
        {{"--dump-at-exit", ""}, "--dump-at-exit: the value is empty"},
        {{"--confirm-file", ""}, "--confirm-file: the value is empty"},
        {{"--confirm-file", "/tmp/c.txt"}, "--confirm-file: only the bot confirms its moves"},
        {{"--bot", "0"}, "--bot: expected a whole number from 1 to 100000000, got \"0\""},
        {{"--bot", "ten"}, "--bot: expected a whole number"},
    };
    // Three demands hold for each row: the message contains the expected piece, points the user to
    // --help, and stays under 200 bytes even when it quotes a long bad value.
    for (const auto& [args, says] : bad) {
        auto r = Parse(args);
        // Why() is read just below, so a row that is wrongly accepted has to end the test here.
        ASSERT_FALSE(r) << args[0];
        EXPECT_NE(r.Why().find(says), std::string::npos) << r.Why();
        EXPECT_NE(r.Why().find("--help"), std::string::npos) << r.Why();
        EXPECT_LT(r.Why().size(), 200u) << "a message a player can read: " << r.Why();
    }
}

// The script mixes comments, a blank line and commands, so a command's index and its line number
// drift apart; both are checked, since run-time errors quote the line.
TEST(ScriptParse, AcceptsTheLanguageAndReadsItsNumbersOnce) {
    auto p = ParseScript("# a replay\nwait 0.5\nframes 3  # trailing comment\n\ntap 540 960\n"
                         "tap-action play\ntap-action boost 1\npress-cell 0 0\ndrag-cell 1 0\nrelease\n"
                         "key back\ntext hello world\nscreenshot out.png\ndump out.json\n"
                         "hover 10.5 -20\nhover-cell 3 4\nhold 100 200 1.25\ntap-object Toggle\npause\nresume\nquit\n");
    ASSERT_TRUE(p) << p.Why();
    const std::vector<ScriptCommand>& c = *p;
    // 21 lines less the opening comment and the blank line leave 19 commands.
    ASSERT_EQ(c.size(), 19u);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[0].seconds, 0.5);
    EXPECT_EQ(c[1].count, 3);
    EXPECT_EQ(c[2].at, (Vector2{540, 960}));
    // A tap-action without a number keeps an empty id, which is different from an id of 0; the
    // next command gives 1 and must hold it.
    EXPECT_EQ(c[3].id, std::nullopt);
    EXPECT_EQ(c[4].id, 1);
    EXPECT_EQ(c[5].cell, (Vector2Int{0, 0}));
    EXPECT_EQ(c[6].cell, (Vector2Int{1, 0}));
    // Everything after the word text is one argument, so the space inside it survives and the list
    // has one entry, not two.
    EXPECT_EQ(c[9].args, (std::vector<std::string>{"hello world"}));
    EXPECT_EQ(c[12].at, (Vector2{10.5f, -20}));
    EXPECT_EQ(c[13].cell, (Vector2Int{3, 4}));
    EXPECT_EQ(c[14].at, (Vector2{100, 200}));
    EXPECT_EQ(c[14].seconds, 1.25);
    EXPECT_EQ(c[15].args, (std::vector<std::string>{"Toggle"}));
    EXPECT_EQ(c[18].line, 21);
}

// Messages are compared whole here, because the line number, command, argument name, quoted value
// and allowed range are all part of what a script's writer relies on. For clock the sign is taken
// off before the number is read, which is why "+1e40" is quoted as "1e40" and "--5" as "-5".
TEST(ScriptParse, ABadLineIsAnErrorNamingIt) {
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"wait 1\njump 3\n", "line 2: unknown command \"jump\""},
        {"wait\n", "line 1: wait takes 1 argument(s)"},
        {"tap 1\n", "line 1: tap takes 2 argument(s)"},
        {"release now\n", "line 1: release takes 0 argument(s)"},
        {"hold 1 2\n", "line 1: hold takes 3 argument(s)"},
        {"tap-object\n", "line 1: tap-object takes 1 argument(s)"},
        {"pause 3\n", "line 1: pause takes 0 argument(s)"},
        {"wait 1\nkey home\n",
         "line 2: unknown key \"home\" (known: back, left, right, up, down, w, a, s, d, "
         "space, enter, tab, shift+tab, backspace, ctrl+z)"},
        {"key Left\n",
         "line 1: unknown key \"Left\" (known: back, left, right, up, down, w, a, s, d, space, "
         "enter, tab, shift+tab, backspace, ctrl+z)"},
        {"key shift+tab now\n", "line 1: key takes 1 argument(s)"},
        {"text   \n", "line 1: text needs a STRING"},
        // Numbers: out of range, not finite, not whole, or with something after them.
        {"tap 1e40 1e40\n", "line 1: tap X: \"1e40\" is out of range (-100000 to 100000)"},
        {"tap 1e-50 1e-50\n", "line 1: tap X: \"1e-50\" is too close to 0 to be told from it (write 0)"},
        {"tap 5 100001\n", "line 1: tap Y: \"100001\" is out of range (-100000 to 100000)"},
        {"tap inf 0\n", "line 1: tap X: \"inf\" is not a finite number"},
        {"tap 0 nan\n", "line 1: tap Y: \"nan\" is not a finite number"},
        {"tap 1x 2\n", "line 1: tap X: \"1x\" is not a number"},
        {"tap 0x10 2\n", "line 1: tap X: \"0x10\" is not a number"},
        {"hover , 2\n", "line 1: hover X: \",\" is not a number"},
        {"hold 1 2 -1\n", "line 1: hold SECONDS: \"-1\" is out of range (0 to 86400)"},
        {"hold 1 2 1e400\n", "line 1: hold SECONDS: \"1e400\" is out of range (0 to 86400)"},
        {"hold 1e40 2 1\n", "line 1: hold X: \"1e40\" is out of range (-100000 to 100000)"},
        {"wait -1\n", "line 1: wait SECONDS: \"-1\" is out of range (0 to 86400)"},
        {"wait 1e300\n", "line 1: wait SECONDS: \"1e300\" is out of range (0 to 86400)"},
        {"wait 0.5s\n", "line 1: wait SECONDS: \"0.5s\" is not a number"},
        {"frames 1.5\n", "line 1: frames N: \"1.5\" is not a whole number"},
        {"frames -1\n", "line 1: frames N: \"-1\" is out of range (0 to 100000000)"},
        {"frames 99999999999\n", "line 1: frames N: \"99999999999\" is out of range (0 to 100000000)"},
        {"\n\npress-cell a 1\n", "line 3: press-cell X: \"a\" is not a whole number"},
        {"press-cell 2147483648 0\n",
         "line 1: press-cell X: \"2147483648\" is out of range (-2147483648 to 2147483647)"},
        {"drag-cell 0 -2147483649\n",
         "line 1: drag-cell Y: \"-2147483649\" is out of range (-2147483648 to 2147483647)"},
        {"hover-cell 1 2.0\n", "line 1: hover-cell Y: \"2.0\" is not a whole number"},
        {"tap-action a b\n", "line 1: tap-action ID: \"b\" is not a whole number"},
        {"tap-action boost_1 99999999999\n",
         "line 1: tap-action ID: \"99999999999\" is out of range (-2147483648 to 2147483647)"},
        {"clock\n", "line 1: clock takes 1 argument(s)"},
        {"clock 600\n", "line 1: clock SECONDS: \"600\" has no sign (write +SECONDS to move on, -SECONDS to set back)"},
        {"clock +1e40\n", "line 1: clock SECONDS: \"1e40\" is out of range (0 to 3153600000)"},
        {"clock --5\n", "line 1: clock SECONDS: \"-5\" is out of range (0 to 3153600000)"},
        {"clock +10m\n", "line 1: clock SECONDS: \"10m\" is not a number"},
        {"clock +\n", "line 1: clock SECONDS: \"\" is not a number"},
    };
    for (auto& [text, error] : bad) {
        auto p = ParseScript(text);
        ASSERT_FALSE(p) << text;
        EXPECT_EQ(p.Why(), error) << text;
    }
}

// Tests both sides of the size limit, first on text in memory and then on a file, whose message
// also gives the actual size.
TEST(ScriptParse, AScriptOverTheLimitIsRefusedUnread) {
    // One byte over the limit. Newlines alone are blank lines and valid script, so size is the
    // only thing that can be refused.
    const std::string big(ScriptLimits::kMaxBytes + 1, '\n');
    auto p = ParseScript(big);
    ASSERT_FALSE(p);
    EXPECT_NE(p.Why().find("at most 4194304"), std::string::npos) << p.Why();
    // The same content one byte shorter parses, which pins the limit as inclusive.
    EXPECT_TRUE(ParseScript(std::string(ScriptLimits::kMaxBytes, '\n'))) << "the limit itself is fine";

    const std::string path = testing::TempDir() + "/mb-big-script.txt";
    {
        // Binary mode keeps each newline a single byte on every platform; text mode could write
        // two on Windows and the 4194305 bytes expected below would no longer match.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(big.data(), 1, big.size(), f);
        std::fclose(f);
    }
    // The file is closed by now, so all its bytes are on disk before the size is looked at.
    auto loaded = LoadScript(path);
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.Why().find("has 4194305 bytes; a script may have at most 4194304"), std::string::npos)
        << loaded.Why();
    std::remove(path.c_str());
    // A file that cannot be opened has an error of its own and is not taken for an empty script.
    auto missing = LoadScript(testing::TempDir() + "/mb-no-such-script.txt");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Why().find("cannot be read"), std::string::npos) << missing.Why();
}

// Notes the pause calls the engine hands its components, with the frame of each.
class PauseProbe : public Component {
public:
    // Entries look like "3:pause", in the order the calls came, so one comparison checks both the
    // order and the frames.
    std::vector<std::string> calls;
    // The frame number is read during the call itself, so it tells which frame delivered the pause
    // and not when the script line was reached.
    void OnApplicationPause(bool paused) override {
        calls.push_back(std::to_string(Engine::Current().clock.frameCount) + (paused ? ":pause" : ":resume"));
    }
};

struct Harness {
    Engine engine{EngineOptions{1}};
    ScriptedEventSource events;
    // Holds path@frame for each screenshot, for example "a.png@30", so tests can tell when a
    // command ran that sends no input.
    std::vector<std::string> shots;
    ScriptWorld world;
    Harness() {
        // Without this the engine would never see what the runner queues, as both sides meet only
        // in this object.
        engine.SetEventSource(&events);
        // Halving makes the conversion visible: tap 100 200 must arrive at (50, 100). The button
        // and cell lookups below already answer in screen points, which must arrive unhalved.
        world.canvasToScreen = [](Vector2 c) { return c * 0.5f; };
        // Knows a single button, "play", and ignores the id. Any other action gives nullopt, which
        // the runner turns into its "no active button" error.
        world.findButton = [](const std::string& a, std::optional<int>) -> std::optional<Vector2> {
            if (a == "play") return Vector2{10, 20};
            return std::nullopt;
        };
        // A 10 by 10 board with cells 10 pixels apart, whose y grows upwards while the screen's
        // grows downwards. Cell (2, 3) is at 100 + 20 = 120 and 500 - 30 = 470; cells outside 0 to
        // 9 have no place.
        world.findCell = [](int x, int y) -> std::optional<Vector2> {
            if (x < 0 || x > 9 || y < 0 || y > 9) return std::nullopt;
            return Vector2{100.0f + x * 10, 500.0f - y * 10};
        };
        world.findObject = [this](const std::string& name) { return GameDump::FindObject(engine, name); };
        // An empty string means success in the callbacks that return text; anything else is the
        // reason for the failure.
        world.screenshot = [this](const std::string& p) {
            shots.push_back(p + "@" + std::to_string(engine.clock.frameCount));
            return std::string();
        };
        // The path "bad" is the way to make a command fail while running, and its text ends up in
        // the runner's error after the line number and the command.
        world.dump = [](const std::string& p) { return p == "bad" ? std::string("cannot write") : std::string(); };
        // Time comes from the engine's own clock, so a wait passes only as frames are stepped and
        // the results do not depend on how fast the machine is.
        world.unscaledTime = [this] { return engine.clock.unscaledTime; };
    }
    // Parses the text and binds it to this world and event source. A test that changes a callback,
    // such as moveClock, does so before calling this.
    ScriptRunner Runner(const std::string& text) {
        auto p = ParseScript(text);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns something. The next line therefore falls back to an empty script
        // when parsing failed.
        EXPECT_TRUE(p) << p.Why();
        return ScriptRunner(p ? *p : std::vector<ScriptCommand>{}, world, events);
    }
    // Runs until the script stops; returns the frames stepped and what the input saw.
    int Run(ScriptRunner& r, std::vector<std::string>* seen = nullptr, int limit = 1000) {
        int frames = 0;
        // The order matters: BeforeFrame queues the input, then Step delivers it in that same
        // frame. The limit ends a script that would run on for ever; the runner is then still
        // Running, which the callers' state checks catch.
        while (r.BeforeFrame() == ScriptRunner::State::Running && frames < limit) {
            engine.Step(1.0 / 60);
            ++frames;
            // Events are gathered after every step because the engine lists only those of the
            // current frame. Positions are cut to whole pixels, which loses nothing for the points
            // used in these tests.
            if (seen)
                for (auto& e : engine.Input().EventsThisFrame())
                    seen->push_back(std::to_string(engine.clock.frameCount) + ":" + Name(e.type) + "@" +
                                    std::to_string(static_cast<int>(e.position.x)) + "," +
                                    std::to_string(static_cast<int>(e.position.y)));
        }
        return frames;
    }
    // Gives readable names to the events the tests compare; other types fall back to their number,
    // so an unexpected event still shows in the output.
    static std::string Name(InputEventType t) {
        switch (t) {
            case InputEventType::PointerDown: return "down";
            case InputEventType::PointerMove: return "move";
            case InputEventType::PointerUp: return "up";
            case InputEventType::BackKey: return "back";
            case InputEventType::Pause: return "pause";
            case InputEventType::Resume: return "resume";
            default: return std::to_string(static_cast<int>(t));
        }
    }
};

// Builds an expected entry in the format Run writes, so Ev(33, "down", 50, 100) is
// "33:down@50,100". A change to one format has to be made in both.
std::string Ev(int frame, const char* type, int x, int y) {
    return std::to_string(frame) + ":" + type + "@" + std::to_string(x) + "," + std::to_string(y);
}

// Follows one script through all the basic pointer commands and checks the exact frame of every
// event, so a command that takes one frame more or less shifts all that come after it.
TEST(ScriptRun, WaitsFramesAndPointerPaths) {
    Harness h;
    ScriptRunner r = h.Runner("wait 0.5\nscreenshot a.png\nframes 2\ntap 100 200\npress-cell 0 0\ndrag-cell 1 0\n"
                              "release\ntap-action play\n");
    std::vector<std::string> seen;
    h.Run(r, &seen);
    EXPECT_EQ(r.state(), ScriptRunner::State::Finished);
    // 0.5 s at 60 fps is 30 frames; the screenshot comes right after them.
    EXPECT_EQ(h.shots, (std::vector<std::string>{"a.png@30"}));
    // The wait ends at frame 30 and frames 2 at 32, so the tap starts in frame 33. A tap takes two
    // frames, down then up; press, drag and release take one each, which puts tap-action at 38 and
    // 39. A move comes before each down, so the pointer is in place when it is pressed.
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  Ev(33, "move", 50, 100), Ev(33, "down", 50, 100), Ev(34, "up", 50, 100),  // tap, canvas → screen
                  Ev(35, "move", 100, 500), Ev(35, "down", 100, 500),                       // press-cell 0 0
                  Ev(36, "move", 110, 500),                                                 // drag-cell 1 0
                  Ev(37, "up", 110, 500),                                                   // release
                  Ev(38, "move", 10, 20), Ev(38, "down", 10, 20), Ev(39, "up", 10, 20),     // tap-action
              }));
}

// Covers the clock command with a world that obeys and then with one that refuses.
TEST(ScriptRun, ClockMovesTheWallClockAtOnceAndAFailureStopsTheRunNamingTheLine) {
    Harness h;
    std::vector<double> moves;
    // Records the signed number of seconds as the runner passes it on; a minus sign in the script
    // arrives as a negative value and +0 is still passed along.
    h.world.moveClock = [&moves](double s) {
        moves.push_back(s);
        return std::string();
    };
    ScriptRunner r = h.Runner("clock +600\nclock -0.5\nclock +0\nscreenshot a.png\n");
    h.Run(r);
    EXPECT_EQ(r.state(), ScriptRunner::State::Finished);
    EXPECT_EQ(moves, (std::vector<double>{600, -0.5, 0}));
    EXPECT_EQ(h.shots, (std::vector<std::string>{"a.png@0"})) << "moving the clock takes no frame";

    // Any text that is not empty counts as a refusal, so the second runner has to stop at its
    // clock line.
    h.world.moveClock = [](double) { return std::string("the clock is the system's"); };
    ScriptRunner window = h.Runner("frames 1\nclock +5\n");
    h.Run(window);
    EXPECT_EQ(window.state(), ScriptRunner::State::Failed);
    // The error repeats the command as it was written, sign included, before the reason given by
    // the world.
    EXPECT_EQ(window.error(), "line 2: clock +5: the clock is the system's");
}

// Canvas points are halved by the harness, so hold 40 60 presses at (20, 30). It goes down in
// frame 3 and, after 0.5 s or 30 frames at 60 a second, up in frame 33; the hover that follows
// waits until frame 34. Even a hold of 0 seconds uses two frames, so down and up never share one.
TEST(ScriptRun, HoverMovesWithNoButtonHoldKeepsItDownForItsSeconds) {
    Harness h;
    ScriptRunner r = h.Runner("hover 100 200\nhover-cell 2 3\nhold 40 60 0.5\nhover 0 0\nhold 2 2 0\nhover 30 40\n");
    std::vector<std::string> seen;
    h.Run(r, &seen);
    EXPECT_EQ(r.state(), ScriptRunner::State::Finished);
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  Ev(1, "move", 50, 100),                                          // hover: a move, no button
                  Ev(2, "move", 120, 470),                                         // hover-cell 2 3
                  Ev(3, "move", 20, 30), Ev(3, "down", 20, 30),                    // hold: down at frame 3 ...
                  Ev(33, "up", 20, 30),                                            // ... up 0.5 s (30 frames) later
                  Ev(34, "move", 0, 0),                                            // hover: the hold has let go
                  Ev(35, "move", 1, 1), Ev(35, "down", 1, 1), Ev(36, "up", 1, 1),  // hold 0: a tap
                  Ev(37, "move", 15, 20),                                          // the last command too
              }));
    // The pointer stays where the last hover left it, and no hold is still pressing it.
    EXPECT_EQ(h.engine.Input().PointerPosition(), (Vector2{15, 20}));
    EXPECT_FALSE(h.engine.Input().PointerHeld());
}

// Every key a script can name reaches the engine as the window sends it: the key event
// with its code and modifiers, then the text it types into a focused field, if any.
TEST(ScriptRun, EveryKeyNameBecomesTheKeyEventAndTheTextItTypes) {
    struct Case {
        const char* name;
        KeyPress key;
        const char* typed;  // the Text event after it; "" for none
    };
    // Only keys that type something have a third column: letters, space, enter as a newline and
    // backspace as its control character. Arrows, tab and the combinations with shift or ctrl send
    // the key event alone.
    const std::vector<Case> cases = {
        {"left", {KeyCode::Left, 0}, ""},
        {"right", {KeyCode::Right, 0}, ""},
        {"up", {KeyCode::Up, 0}, ""},
        {"down", {KeyCode::Down, 0}, ""},
        {"w", {KeyCode::W, 0}, "w"},
        {"a", {KeyCode::A, 0}, "a"},
        {"s", {KeyCode::S, 0}, "s"},
        {"d", {KeyCode::D, 0}, "d"},
        {"space", {KeyCode::Space, 0}, " "},
        {"enter", {KeyCode::Enter, 0}, "\n"},
        {"tab", {KeyCode::Tab, 0}, ""},
        {"shift+tab", {KeyCode::Tab, kKeyShift}, ""},
        {"backspace", {KeyCode::Backspace, 0}, "\b"},
        {"ctrl+z", {KeyCode::Z, kKeyCtrl}, ""},
    };
    // Ties the table to the real list of names, so a key added there fails here until it gets a
    // row.
    ASSERT_EQ(NamedKeys().size(), cases.size()) << "every named key has its row here";
    for (const Case& c : cases) {
        // Goes the other way as well: the code and modifiers must lead back to the script's name
        // for the key.
        EXPECT_EQ(KeyName(c.key), c.name);
        Harness h;
        ScriptRunner r = h.Runner(std::string("frames 1\nkey ") + c.name + "\n");
        // Whole events are kept instead of Run's short strings, because the key, its modifiers and
        // the typed text are compared and Run notes only type and position.
        std::vector<InputEvent> seen;
        while (r.BeforeFrame() == ScriptRunner::State::Running) {
            h.engine.Step(1.0 / 60);
            for (const InputEvent& e : h.engine.Input().EventsThisFrame()) seen.push_back(e);
        }
        ASSERT_EQ(r.state(), ScriptRunner::State::Finished) << c.name << ": " << r.error();
        // Two events when the key types, otherwise one. This has to be an ASSERT, as the entries
        // are read by index just below.
        ASSERT_EQ(seen.size(), std::string(c.typed).empty() ? 1u : 2u) << c.name;
        EXPECT_EQ(seen[0].type, InputEventType::Key) << c.name;
        EXPECT_EQ(seen[0].key, c.key) << c.name;
        if (seen.size() == 2) {
            EXPECT_EQ(seen[1].type, InputEventType::Text) << c.name;
            EXPECT_EQ(seen[1].text, c.typed) << c.name;
        }
        // Works after the loop because the key is the script's last command: the last frame
        // stepped is the one that delivered it, and no later frame has replaced its text.
        EXPECT_EQ(h.engine.Input().TextThisFrame(), c.typed) << c.name;
    }
    EXPECT_EQ(KeyName({KeyCode::Z, 0}), "") << "Z alone is no key of the game";
    EXPECT_EQ(KeyFromName("back"), std::nullopt) << "the back key is an event of its own";
}

// A command that only queues input (or one frame) still gets the frame that delivers it
// when it is the script's last: a replay ending in "release" places its figure.
TEST(ScriptRun, TheLastCommandGetsItsFrame) {
    // Each row holds a script, the number of frames it must take and the last event seen. For hold
    // 2 2 0.25 the press lands in frame 1 and the release 15 frames later, in frame 16, so 16
    // frames are stepped. frames 0 takes none.
    const std::vector<std::tuple<std::string, int, std::string>> cases = {
        {"press-cell 0 0\nrelease\n", 2, Ev(2, "up", 100, 500)},
        {"hover-cell 1 0\n", 1, Ev(1, "move", 110, 500)},
        {"key back\n", 1, Ev(1, "back", 0, 0)},
        {"frames 1\n", 1, ""},
        {"frames 0\n", 0, ""},
        {"hold 2 2 0.25\n", 16, Ev(16, "up", 1, 1)},
    };
    for (const auto& [text, frames, last] : cases) {
        Harness h;
        ScriptRunner r = h.Runner(text);
        std::vector<std::string> seen;
        // The count is exact in both directions: one frame fewer would lose the last event, one
        // more would mean the runner idles before it finishes.
        EXPECT_EQ(h.Run(r, &seen), frames) << text;
        EXPECT_EQ(r.state(), ScriptRunner::State::Finished);
        EXPECT_EQ(seen.empty() ? "" : seen.back(), last) << text;
    }
}

// frames 2 ends at frame 2, so the pause arrives in frame 3. frames 3 then fills 4 to 6 and the
// resume arrives in 7; the pair after it takes one frame each, 8 and 9.
TEST(ScriptRun, PauseAndResumeReachTheComponentsAsTheWindowsDo) {
    Harness h;
    // Created after the harness, since the probe has to live in that engine to be handed its pause
    // calls.
    PauseProbe* probe = GameObject::Create("Probe")->AddComponent<PauseProbe>();
    ScriptRunner r = h.Runner("frames 2\npause\nframes 3\nresume\npause\nresume\n");
    h.Run(r);
    EXPECT_EQ(r.state(), ScriptRunner::State::Finished);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"3:pause", "7:resume", "8:pause", "9:resume"}));
}

// tap-object finds scene objects through GameDump::FindObject, the lookup the program uses.
TEST(ScriptRun, TapObjectTapsTheCentreOfTheNamedActiveUiObject) {
    // Builds a small scene with one object for each outcome: found, inactive, not a UI object, and
    // kept across scenes. It checks the lookup directly first, then through the script command.
    Harness h;
    GameObject* canvas = RectTransform::Create("Canvas", nullptr);
    // Made before the active one, so a lookup that settled for the first matching name would
    // return this and fail the test.
    GameObject* hidden = RectTransform::Create("Toggle", canvas);  // the same name, inactive: skipped
    hidden->SetActive(false);
    GameObject* toggle = RectTransform::Create("Toggle", canvas);
    toggle->transform.localPosition = {300, 400, 0};
    // No active object shares this name, unlike Toggle, so the lookup has to report it as inactive
    // instead of passing on to another.
    RectTransform::Create("Shut", canvas)->SetActive(false);
    GameObject::Create("Plain");  // not a UI object
    GameObject* kept = RectTransform::Create("Kept", nullptr);
    h.engine.DontDestroyOnLoad(kept);
    // Moves the engine to frame 1, which is why the tap further down begins in frame 2.
    h.engine.Step(1.0 / 60);

    const Vector2 centre = RectTransform::ScreenCenter(*toggle);
    ASSERT_EQ(centre, (Vector2{300, 1920 - 400})) << "canvas y up, screen y down";
    // Guards the test itself: if both objects had the same centre, the result could not show which
    // of them was found.
    ASSERT_NE(centre, RectTransform::ScreenCenter(*hidden));
    auto found = GameDump::FindObject(h.engine, "Toggle");
    ASSERT_TRUE(found) << found.Why();
    EXPECT_EQ(*found, centre);
    EXPECT_TRUE(GameDump::FindObject(h.engine, "Kept")) << "objects kept across scenes count";

    ScriptRunner r = h.Runner("tap-object Toggle\n");
    std::vector<std::string> seen;
    h.Run(r, &seen);
    EXPECT_EQ(r.state(), ScriptRunner::State::Finished);
    const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y);
    // The point is used as it is, at (300, 1520), and not halved like the canvas points of tap,
    // because FindObject already answers in screen coordinates.
    EXPECT_EQ(seen, (std::vector<std::string>{Ev(2, "move", x, y), Ev(2, "down", x, y), Ev(3, "up", x, y)}));

    const std::vector<std::pair<std::string, std::string>> misses = {
        {"tap-object Nowhere\n", "line 1: tap-object Nowhere: no scene object has that name"},
        {"tap-object Shut\n", "line 1: tap-object Shut: the scene object is not active"},
        {"tap-object Plain\n",
         "line 1: tap-object Plain: the scene object is not a UI object (it has no rectangle to tap)"},
    };
    // The same scene serves all three rows, each with a new runner, because a runner that has
    // failed does not go on.
    for (auto& [text, error] : misses) {
        ScriptRunner miss = h.Runner(text);
        h.Run(miss);
        EXPECT_EQ(miss.state(), ScriptRunner::State::Failed) << text;
        EXPECT_EQ(miss.error(), error);
    }
}

// These scripts parse well and fail only while running, because whether a target exists or the
// pointer is held is not known before that.
TEST(ScriptRun, MissingTargetsStopTheRunWithTheLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"frames 1\ntap-action shop\n", "line 2: no active button with action \"shop\""},
        {"press-cell 10 0\n", "line 1: no board cell (10, 0) on screen"},
        {"hover-cell 0 -1\n", "line 1: no board cell (0, -1) on screen"},
        {"press-cell 1 1\nhover 5 5\n",
         "line 2: hover: the pointer is held; release it first (drag-cell moves a held pointer)"},
        {"press-cell 1 1\nhover-cell 2 2\n",
         "line 2: hover-cell: the pointer is held; release it first (drag-cell moves a held pointer)"},
        {"dump bad\n", "line 1: dump bad: cannot write"},
    };
    for (auto& [text, error] : cases) {
        // A new harness for each row, since some scripts stop with the pointer still pressed and
        // that would carry over into the next.
        Harness h;
        ScriptRunner r = h.Runner(text);
        h.Run(r);
        EXPECT_EQ(r.state(), ScriptRunner::State::Failed);
        EXPECT_EQ(r.error(), error);
    }
    // quit ends the script early: the three frames before it are stepped, the hundred after it are
    // not, and the state is Quit, so a caller can tell this from a script that ran to its end.
    Harness h;
    ScriptRunner r = h.Runner("frames 3\nquit\nframes 100\n");
    EXPECT_EQ(h.Run(r), 3);
    EXPECT_EQ(r.state(), ScriptRunner::State::Quit);
}
}  // namespace

// Six header lines are followed by a step length and raw events. These take their points, pointer
// ids and sizes as written in the script.
TEST(ScriptParse, TheRecordingCommandsReadTheirHeaderStepsAndRawEvents) {
    auto p = ParseScript(
        "seed 77\nscreen 540 960\nscene Game\nlang ru\nads none\nwall-clock 1704067200000\n"
        "step 0.0171\npointer-down 10.5 20.25\npointer-move 11 21 2\npointer-up 12 22\nback-key\napp-pause\n"
        "app-resume\nwindow-close\nwindow-resize 800 600\ntext-bytes 48690a23\nframes 1\n");
    ASSERT_TRUE(p) << p.Why();
    const std::vector<ScriptCommand>& c = *p;
    // Header lines stay in the list as commands 0 to 5, so the step is at index 6 and the first
    // raw event at index 7.
    ASSERT_EQ(c.size(), 17u);
    // Picks the header's values out of the commands already parsed, without reading the text
    // again.
    const ScriptHeader h = ReadScriptHeader(c);
    EXPECT_EQ(h.seed, 77u);
    EXPECT_EQ(h.screen, (Vector2Int{540, 960}));
    EXPECT_EQ(h.scene, "Game");
    EXPECT_EQ(h.lang, "ru");
    EXPECT_EQ(h.ads, "none");
    EXPECT_EQ(h.wallClockMs, 1704067200000);
    EXPECT_EQ(c[6].seconds, 0.0171);
    EXPECT_EQ(c[7].at, (Vector2{10.5f, 20.25f}));
    // A pointer event without an id belongs to pointer 0; the move after it names pointer 2.
    EXPECT_EQ(c[7].id, 0);
    EXPECT_EQ(c[8].id, 2);
    // The new window size travels in the same field that holds a board cell for press-cell.
    EXPECT_EQ(c[14].cell, (Vector2Int{800, 600}));
    // The bytes 48 69 0a 23 are H, i, a newline and #. Written plainly, the newline would end the
    // command and the # would start a comment, so pairs of hex digits keep such text whole.
    EXPECT_EQ(c[15].args, (std::vector<std::string>{"Hi\n#"}));

    // Covers the header's own rules (before all other commands, each name once), the same 120 to
    // 8192 range as --window, and the limits of raw events. A step must be more than 0 and at most
    // 0.1 seconds, and hex text needs complete pairs of valid digits.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"frames 1\nseed 5\n", "line 2: seed belongs to the header: it comes before every other command"},
        {"seed 5\nseed 6\n", "line 2: a second seed line"},
        {"seed -1\n", "line 1: seed N: \"-1\" is not a whole number"},
        {"seed 4294967296\n", "line 1: seed N: \"4294967296\" is out of range (0 to 4294967295)"},
        {"screen 100 960\n", "line 1: screen W: \"100\" is out of range (120 to 8192)"},
        {"lang de\n", "line 1: lang is en or ru"},
        {"ads often\n", "line 1: ads is simulated, none or instant"},
        {"step 0\n", "line 1: step SECONDS: a frame takes some time (more than 0)"},
        {"step 0.5\n", "line 1: step SECONDS: \"0.5\" is longer than a frame (0.1 at most)"},
        {"pointer-down 1\n", "line 1: pointer-down takes 2-3 argument(s)"},
        {"pointer-up 1 2 10\n", "line 1: pointer-up ID: \"10\" is out of range (0 to 9)"},
        {"text-bytes 4\n", "line 1: text-bytes takes the text's bytes as pairs of hex digits"},
        {"text-bytes zz\n", "line 1: text-bytes takes the text's bytes as pairs of hex digits"},
        {"window-resize 0 5\n", "line 1: window-resize W: \"0\" is out of range (1 to 8192)"},
    };
    for (auto& [text, error] : bad) {
        auto r = ParseScript(text);
        ASSERT_FALSE(r) << text;
        EXPECT_EQ(r.Why(), error) << text;
    }
}

// Three cases for one header: options untouched, an option set to the same value, and an option
// set to another value.
TEST(ScriptParse, TheHeaderFillsTheOptionsLeftAtTheirDefaultsAndRefusesOthers) {
    auto p = ParseScript("seed 9\nscreen 720 1280\nscene Game\n");
    ASSERT_TRUE(p);
    AppOptions o;
    // The options start at their defaults (seed 0, width 540), so the header's seed 9 and width
    // 720 take their place.
    ASSERT_TRUE(ApplyScriptHeader(ReadScriptHeader(*p), o));
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.scene, "Game");
    AppOptions same;
    // Already equal to the header's seed, so there is nothing to contradict and the call succeeds.
    same.seed = 9;
    EXPECT_TRUE(ApplyScriptHeader(ReadScriptHeader(*p), same));
    AppOptions other;
    // Neither the default nor the header's value: the call must fail and not silently choose one
    // of the two seeds.
    other.seed = 10;
    auto r = ApplyScriptHeader(ReadScriptHeader(*p), other);
    ASSERT_FALSE(r);
    // The message has to quote the script's own seed, so the reader sees which value the option
    // clashed with.
    EXPECT_NE(r.Why().find("seed 9"), std::string::npos) << r.Why();
}
