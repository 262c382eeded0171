// The program's first start on an empty data folder, played by a script from where the app
// opens: the consent panel (ticked, confirmed), the splash, the menu, "play", the Game scene
// loading behind the cover, the tutorial's board and its two moves, the settings window and
// the exit; and the next start on the same folder, which asks for no consent again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "ProgramFolder.h"

namespace fs = std::filesystem;

namespace {
using programtest::MirablocFromStart;
using programtest::ProgramRun;

using programtest::ReadJson;

// Two runs of the program share one data folder. The first script plays from the consent panel to
// the exit and writes a dump at each stage; the checks start once that process has ended, and read
// the files in the order they were written. The second run is given the same folder, so what it
// finds there is what the first run stored. The folder is wiped only once, before the first run:
// left-over data would make that start a later one, and a wipe between the runs would take away
// what the second start is tested on.
TEST(FirstStartProgram, ConsentSplashMenuAndIntoTheGameThenTheNextStartAsksNoMore) {
    const fs::path dir = fs::path(MB_BINARY_DIR) / "test-app" / "FirstStartProgram";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string data = " --data-dir '" + (dir / "data").string() + "'";
    const auto out = [&](const char* name) { return (dir / name).string(); };
    // Each dump catches a state that the next lines leave behind, so the waits and the order of
    // the lines are part of the test. The script has no quit line: it ends the run through the
    // exit window, opened with the back key after the settings window is closed.
    std::ofstream(dir / "first.txt") << "frames 2\ndump " << out("consent.json") << "\n"
                                     << "tap-action settings\nframes 2\n"  // under the panel: nothing
                                        "tap-object PolicyToggle\ndump "
                                     << out("ticked.json") << "\ntap-action policy_confirm\nwait 1\ndump "
                                     << out("splash.json") << "\nwait 2.1\ndump " << out("menu.json")
                                     << "\ntap-action play\nwait 0.4\ndump " << out("play.json")
                                     << "\ntap-action start_game\nwait 0.5\ndump " << out("loading.json")
                                     << "\nwait 1.5\nframes 10\ndump "
                                     << out("game.json")
                                     // The tutorial's two figures: 402 at (1, 4), then 302 at (6, 3).
                                     << "\npress-cell 1 4\ndrag-cell 2 4\ndrag-cell 3 4\ndrag-cell 2 5\nrelease\n"
                                        "frames 20\ndump "
                                     << out("tutorial-1.json")
                                     << "\npress-cell 6 3\ndrag-cell 7 3\ndrag-cell 6 4\ndrag-cell 6 5\n"
                                        "release\nframes 20\n"
                                        "tap-action settings\nframes 2\ndump "
                                     << out("settings.json")
                                     << "\ntap-action setting_screen_close\nframes 2\n"
                                        "key back\nframes 2\ntap-action exit_screen_exit\nframes 5\n";
    ProgramRun r = MirablocFromStart("--headless --seed 5 --script '" + (dir / "first.txt").string() + "'" + data);
    // An assertion that stops the test, since the dumps below exist only if the run got far enough
    // to write them.
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const nlohmann::json consent = ReadJson(dir / "consent.json");
    EXPECT_EQ(consent["scene"], "Start");
    EXPECT_EQ(consent["windows"]["consent"], true);
    EXPECT_EQ(consent["timeScale"], 0);
    EXPECT_EQ(consent["loading"]["shown"], true) << "the splash waits under the panel";
    EXPECT_EQ(consent["start"]["screen"], 0);

    const nlohmann::json ticked = ReadJson(dir / "ticked.json");
    EXPECT_EQ(ticked["start"]["settings"], false) << "the menu was out of reach under the panel";
    // Both dumps were taken under the panel with frames run in between. At time scale 0 those
    // frames add nothing, so exact equality holds for the time and for the splash bar.
    EXPECT_EQ(ticked["time"], consent["time"]) << "game time stood still";
    EXPECT_EQ(ticked["loading"]["bar"], consent["loading"]["bar"]);

    const nlohmann::json splash = ReadJson(dir / "splash.json");
    EXPECT_EQ(splash["windows"]["consent"], false);
    EXPECT_EQ(splash["timeScale"], 1);
    EXPECT_EQ(splash["loading"]["shown"], true);
    // The dump comes about 1 s after the confirm, and the splash is gone in the menu dump 2.1 s
    // later. A bar that fills evenly over some 3 s stands near a third, and the bounds leave room
    // for a few frames either way.
    EXPECT_GT(splash["loading"]["bar"].get<double>(), 0.25);
    EXPECT_LT(splash["loading"]["bar"].get<double>(), 0.45);

    const nlohmann::json menu = ReadJson(dir / "menu.json");
    EXPECT_EQ(menu["loading"]["shown"], false);
    // The whole object is compared, so a key added to "start" fails here as well as a wrong value.
    EXPECT_EQ(menu["start"], (nlohmann::json{{"screen", 0}, {"settings", false}, {"info", false}}));

    EXPECT_EQ(ReadJson(dir / "play.json")["start"]["screen"], 1);
    const nlohmann::json loading = ReadJson(dir / "loading.json");
    // Half a second after the tap the cover is up but the old scene is still the current one. The
    // change to Game has to happen within the next 1.5 s and ten frames, before the game dump.
    EXPECT_EQ(loading["scene"], "Start");
    EXPECT_EQ(loading["loading"]["shown"], true);

    const nlohmann::json game = ReadJson(dir / "game.json");
    EXPECT_EQ(game["scene"], "Game");
    EXPECT_EQ(game["start"], nullptr);
    // Asked with contains, because reading a missing key of a const json object with [] is
    // undefined behaviour.
    EXPECT_FALSE(game["windows"].contains("consent")) << "listed in the Start scene only";
    EXPECT_EQ(game["timeScale"], 1);
    EXPECT_EQ(game["board"]["blocks"].size(), 22u) << "the tutorial's prepared board";
    EXPECT_EQ(game["board"]["offered"], (nlohmann::json{402, 302}));
    EXPECT_EQ(game["tutorial"], (nlohmann::json{{"shown", true}, {"hints", true}}));
    const nlohmann::json first = ReadJson(dir / "tutorial-1.json");
    // 22 prepared blocks and the four cells of 402 make 26. The four cells of 302 then make 30,
    // which is three full rows of ten, so the board is empty in the settings dump.
    EXPECT_EQ(first["board"]["blocks"].size(), 26u) << "402 placed, nothing cleared";
    EXPECT_EQ(first["tutorial"]["hints"], true) << "the hints stay after one figure";

    // This dump serves two checks: the settings window is open, and the second figure, released
    // twenty frames before the tap, has already been placed and its rows cleared.
    const nlohmann::json settings = ReadJson(dir / "settings.json");
    EXPECT_EQ(settings["windows"]["settings"], true);
    EXPECT_EQ(settings["board"]["blocks"].size(), 0u) << "302 completed rows 3 to 5: thirty blocks went";
    EXPECT_EQ(settings["tutorial"]["hints"], false) << "gone after the second figure";

    // The next start on the same folder: no panel, time runs, the splash shows.
    std::ofstream(dir / "again.txt") << "frames 2\ndump " << out("again.json") << "\nquit\n";
    // The same data argument as before, this time without wiping the folder.
    r = MirablocFromStart("--headless --seed 5 --script '" + (dir / "again.txt").string() + "'" + data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json again = ReadJson(dir / "again.json");
    EXPECT_EQ(again["scene"], "Start");
    EXPECT_EQ(again["windows"]["consent"], false);
    EXPECT_EQ(again["timeScale"], 1);
    EXPECT_EQ(again["loading"]["shown"], true);
    // Read in the Start scene, before a game has been entered in this run, so the value comes from
    // what the first run left in the data folder.
    EXPECT_EQ(again["tutorial"]["shown"], true) << "the next Game start shows no tutorial";
}

}  // namespace
