// The named timers in the program: a headless run's wall clock stands still unless the
// script moves it (`clock +SECONDS`, `clock -SECONDS`), the timers catch up across a quit
// and a restart and across the background, and the dump shows them.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "ProgramFolder.h"
#include "app/Backends.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace {
namespace fs = std::filesystem;
using programtest::ProgramFolder;
using programtest::ProgramRun;

ProgramRun Play(const ProgramFolder& folder, const std::string& name, const std::string& script) {
    return folder.Play("--seed 3", script, name + ".txt");
}

TEST(TimersProgram, TheTimersCatchUpWithTheScriptsClockAcrossAQuitAndTheBackground) {
    ProgramFolder folder;
    const fs::path data = folder.Data();
    fs::create_directories(data);
    {
        // A gift taken 100 s of play ago.
        auto store = OpenSqliteStore(data / "store.sqlite");
        store->SetFloat("timer_gift", 100);
    }
    const fs::path d = folder.Path();

    // The first session ends ten minutes before the instant a headless run starts at.
    ProgramRun first =
        Play(folder, "first", "frames 1\nclock -600\nframes 1\ndump " + (d / "first.json").string() + "\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const nlohmann::json before = folder.Json("first.json")["timers"];
    EXPECT_NEAR(before["gift"]["time"].get<double>(), 100, 0.1);
    EXPECT_EQ(before["gift"]["max"], 900);
    EXPECT_EQ(before["gift"]["off"], false);
    EXPECT_EQ(before["ads_coin"]["max"], 300);
    EXPECT_EQ(before["ads_coin"]["off"], true) << "the shop's coins are ready at the first start";

    // Started again: the ten minutes are caught up. Then five minutes in the background.
    ProgramRun second =
        Play(folder, "second",
             "frames 1\ndump " + (d / "started.json").string() + "\npause\nframes 1\nclock +300\nresume\nframes 1\n" +
                 "dump " + (d / "resumed.json").string() + "\nclock -3600\npause\nframes 1\nresume\nframes 1\n" +
                 "dump " + (d / "setBack.json").string() + "\nquit\n");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const double started = folder.Json("started.json")["timers"]["gift"]["time"].get<double>();
    EXPECT_NEAR(started, 700, 0.2) << "100 s + the 10 minutes the app was closed";
    const nlohmann::json resumed = folder.Json("resumed.json")["timers"]["gift"];
    EXPECT_NEAR(resumed["time"].get<double>(), 1000, 0.2) << "+ the 5 minutes in the background";
    EXPECT_EQ(resumed["off"], true) << "past its 15 minutes: the gift is ready";
    const nlohmann::json setBack = folder.Json("setBack.json")["timers"]["gift"];
    EXPECT_NEAR(setBack["time"].get<double>(), resumed["time"].get<double>(), 1e-6)
        << "the clock set back an hour: nothing caught up, nothing lost";

    // What the quit stored: the gift and the clock, written with a point.
    auto store = OpenSqliteStore(data / "store.sqlite");
    EXPECT_NEAR(store->GetFloat("timer_gift", -1), 1000, 0.2);
    EXPECT_TRUE(store->HasKey("timer_ads_coin"));
    // The clock of the last frame: 2024-01-01 00:00 UTC + 5 min - 1 h, in milliseconds
    // from 1970-01-01 08:00 UTC, plus the frames' own time (a headless run's clock goes with
    // its fixed steps: well under a second here).
    const std::string last = store->GetString("last_timer");
    ASSERT_EQ(last.find_first_not_of("0123456789."), std::string::npos) << last;
    const double lastMs = std::stod(last);
    EXPECT_GT(lastMs, 1704035100000.0) << "the frames moved the clock too: " << last;
    EXPECT_LT(lastMs, 1704035101000.0) << last;
}

TEST(TimersProgram, AWindowRunRefusesToMoveTheClockAndSaysWhy) {
    AppBackends window;  // not headless: no virtual clock
    auto moved = window.MoveClock(600);
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.Why(), "a run in a window reads the system clock, which a script cannot move (use --headless)");
}
}  // namespace
