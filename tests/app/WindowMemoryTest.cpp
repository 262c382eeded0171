// The window remembers its place between runs: what is stored, what a damaged entry does,
// the F11 key, and two runs of the program in a window on SDL's offscreen video driver.
#include "app/WindowMemory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "app/SdlEventSource.h"
#include "platform/engine/Log.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace {
namespace fs = std::filesystem;
using programtest::Mirabloc;

TEST(WindowMemoryTest, APlacementIsStoredAndReadBackAndADamagedOneIsSaidAndSkipped) {
    MemoryStore store;
    EXPECT_FALSE(windowmemory::Load(store)) << "nothing stored: the default place";
    const WindowPlacement p{{-1200, 35, 640, 1000}, true};
    windowmemory::Save(store, p);
    EXPECT_EQ(windowmemory::Load(store), p);

    for (const char* bad : {"", "not json", "[1,2]", R"({"x":1,"y":2,"width":0,"height":5,"fullscreen":false})",
                            R"({"x":1,"y":2,"width":500,"height":900})",
                            R"({"x":1e30,"y":2,"width":500,"height":900,"fullscreen":false})",
                            R"({"x":99999999999,"y":2,"width":500,"height":900,"fullscreen":false})"}) {
        store.SetString(windowmemory::kKey, bad);
        LogCapture log;
        EXPECT_FALSE(windowmemory::Load(store)) << bad;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << bad;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot be read")) << bad;
        EXPECT_EQ(store.GetString(windowmemory::kKey), bad) << "left as it is for the next save";
    }
}

TEST(WindowMemoryTest, F11TogglesFullscreenOncePerPress) {
    SdlEventSource events;
    int toggles = 0;
    events.onFullscreenKey = [&toggles] { ++toggles; };
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    std::vector<InputEvent> out;
    events.Translate(e, out);
    e.key.repeat = 1;  // held down: the key repeats
    events.Translate(e, out);
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(out.empty()) << "the window's business, not the game's";
}

int ScreenWidth(const fs::path& dump) {
    std::ifstream in(dump);
    return nlohmann::json::parse(in)["screen"]["width"].get<int>();
}

TEST(WindowMemoryTest, TheNextRunInAWindowOpensAtTheSizeTheLastOneClosedWith) {
    const fs::path dir = fs::path(MB_BINARY_DIR) / "test-app" / "window-memory";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "run.txt";
    std::ofstream(script) << "frames 3\ndump " << (dir / "dump.json").string() << "\nquit\n";
    const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
    // The offscreen driver's GL is a software rasteriser: draw with the CPU (what is tested is the window's place).
    const std::string common =
        "--scene Game --software-render --data-dir " + (dir / "data").string() + " --script " + script.string();

    auto r = Mirabloc("--window 500x700 " + common, env);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ScreenWidth(dir / "dump.json"), 500);
    r = Mirabloc(common, env);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ScreenWidth(dir / "dump.json"), 500) << "remembered";
    r = Mirabloc("--window 450x700 " + common, env);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ScreenWidth(dir / "dump.json"), 450) << "--window wins";

    {
        // The display it was on is gone: it comes back on the primary one, as large as it was.
        auto store = SqliteStore::Open(dir / "data" / "store.sqlite");
        ASSERT_TRUE(store);
        windowmemory::Save(*store, {{9000, 9000, 480, 700}, false});
    }
    r = Mirabloc(common, env);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ScreenWidth(dir / "dump.json"), 480);
    std::ifstream logFile(dir / "data" / "mirabloc.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("is on no display now; it opens on the primary one"), std::string::npos) << log;
    auto store = SqliteStore::Open(dir / "data" / "store.sqlite");
    ASSERT_TRUE(store);
    const auto kept = windowmemory::Load(*store);
    ASSERT_TRUE(kept);
    EXPECT_LT(kept->windowed.x, 9000) << "the next run remembers where it really was";
}
}  // namespace
