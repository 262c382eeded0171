// The way out of the program through its exit window: the back key opens it, its exit
// button stops the run at once with the record in the store, and the next start goes on
// with the same board.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "ProgramFolder.h"
#include "gameflow/DataSaveCodec.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace fs = std::filesystem;

namespace {
using programtest::Mirabloc;
using programtest::ProgramRun;

using programtest::ReadJson;

TEST(ExitProgram, TheBackKeyAndExitQuitWithTheRecordStoredAndTheNextStartGoesOn) {
    const fs::path dir = fs::path(MB_BINARY_DIR) / "test-app" / "ExitProgram";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string data = " --data-dir '" + (dir / "data").string() + "'";
    const auto out = [&](const char* name) { return (dir / name).string(); };
    // Two moves, the back key, the window's exit; what follows the exit never runs.
    std::ofstream(dir / "exit.txt")
        << "frames 10\n"
           "press-cell 0 0\ndrag-cell 0 1\ndrag-cell 1 1\ndrag-cell 2 1\nrelease\nframes 20\n"
           "press-cell 2 0\ndrag-cell 3 0\ndrag-cell 3 1\ndrag-cell 4 1\nrelease\nframes 20\n"
           "key back\nframes 2\ndump "
        << out("asked.json") << "\ntap-action exit_screen_exit\nframes 5\ndump " << out("after.json") << "\nquit\n";
    ProgramRun r = Mirabloc("--headless --seed 5 --script '" + (dir / "exit.txt").string() + "'" + data);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const nlohmann::json asked = ReadJson(dir / "asked.json");
    EXPECT_EQ(asked["windows"]["exit"], true);
    EXPECT_EQ(asked["windows"]["settings"], false);
    EXPECT_EQ(asked["windows"]["pause"], false);
    EXPECT_EQ(asked["timeScale"], 0);
    ASSERT_EQ(asked["board"]["blocks"].size(), 8u);
    const int score = asked["board"]["score"];
    EXPECT_FALSE(fs::exists(dir / "after.json")) << "the run stops at the exit";

    // The store, as the next start finds it.
    {
        auto store = SqliteStore::OpenReadOnly(dir / "data" / "store.sqlite");
        ASSERT_TRUE(store) << store.Why();
        auto record = DataSaveCodec::FromBase64((*store)->GetString("progress"));
        ASSERT_TRUE(record) << "the stored record reads";
        EXPECT_TRUE(record->record.isContinueGame);
        EXPECT_EQ(record->record.score, score);
        EXPECT_EQ(record->record.blocksCurrent.Count(), 8);
        // The named timers were stored on the way out as well.
        EXPECT_TRUE((*store)->HasKey("timer_gift"));
        EXPECT_TRUE((*store)->HasKey("timer_ads_coin"));
        EXPECT_TRUE((*store)->HasKey("last_timer"));
    }

    std::ofstream(dir / "again.txt") << "frames 10\ndump " << out("again.json") << "\nquit\n";
    r = Mirabloc("--headless --seed 5 --script '" + (dir / "again.txt").string() + "'" + data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json again = ReadJson(dir / "again.json");
    EXPECT_EQ(again["board"]["blocks"], asked["board"]["blocks"]);
    EXPECT_EQ(again["board"]["score"], score);
    EXPECT_EQ(again["timeScale"], 1);
    EXPECT_EQ(again["windows"]["exit"], false);
}

}  // namespace
