// The Kit page in the program (--scene Kit) and the frame-rate label of the Game scene
// (--fps-label), seen through the dump: taps on the pool's buttons through the pointer
// path change its `pools` entry, the idle clean-up shows there, and `fpsLabel` is the
// label's text or null.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ProgramFolder.h"
#include "app/Options.h"

namespace {
using programtest::ProgramFolder;
using programtest::ProgramRun;

// Runs the script (its `dump` lines name files in the folder) with these options.
ProgramRun Play(const ProgramFolder& folder, const std::string& options, const std::string& script) {
    return folder.Play("--seed 3 " + options, script);
}

TEST(KitProgram, TapsOnThePoolsButtonsShowInTheDumpAndTheIdleCleanUpTakesTheFreeCopy) {
    ProgramFolder folder;
    const ProgramRun r = Play(folder, "--scene Kit",
                              "frames 2\ndump start.json\n"
                              "tap-action kit_pool_take\ntap-action kit_pool_take\ntap-action kit_pool_take\n"
                              "dump taken.json\n"
                              "tap-action kit_pool_give\ntap-action kit_pool_give\ndump given.json\n"
                              "tap-action kit_pool_take\ndump again.json\n"
                              "wait 31\ndump idle.json\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(folder.Json("start.json")["scene"], "Kit");
    struct Case {
        const char* dump;
        int items;
        int inUse;
    };
    for (const Case c : {Case{"start.json", 0, 0}, Case{"taken.json", 3, 3}, Case{"given.json", 3, 1},
                         Case{"again.json", 3, 2}, Case{"idle.json", 2, 2}}) {
        SCOPED_TRACE(c.dump);
        const nlohmann::json pool = folder.Json(c.dump)["pools"]["kit_tiles"];
        EXPECT_EQ(pool["items"], c.items);
        EXPECT_EQ(pool["inUse"], c.inUse);
    }
    EXPECT_EQ(folder.Json("idle.json")["fpsLabel"], "60") << "the page's own frame-rate section";
}

TEST(KitProgram, TheGameSceneShowsTheFrameRateOnlyWithTheOption) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        ProgramFolder folder;
        const ProgramRun r = Play(folder, on ? "--fps-label" : "", "frames 30\ndump game.json\nquit\n");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const nlohmann::json dump = folder.Json("game.json");
        EXPECT_EQ(dump["scene"], "Game");
        if (on)
            EXPECT_EQ(dump["fpsLabel"], "60");
        else
            EXPECT_TRUE(dump["fpsLabel"].is_null());
        EXPECT_TRUE(dump["pools"].empty()) << "the game uses no pool";
    }
}

TEST(KitProgram, TheOptionIsAFlag) {
    const char* with[] = {"mirabloc", "--fps-label"};
    auto on = ParseOptions(2, with);
    ASSERT_TRUE(on) << on.Why();
    EXPECT_TRUE(on->options.fpsLabel);
    const char* without[] = {"mirabloc"};
    EXPECT_FALSE(ParseOptions(1, without)->options.fpsLabel);
    const char* help[] = {"mirabloc", "--help"};
    EXPECT_NE(ParseOptions(2, help)->help->find("--fps-label"), std::string::npos);
}
}  // namespace
