// The kit's sections scene in the program: its demo script plays to its end in both
// languages, and the dump tells the pads, the offer popup among the windows, and the
// debug button (none in this scene; usable in the Game scene once a second has passed).
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "ProgramFolder.h"

namespace {
namespace fs = std::filesystem;
using programtest::ProgramFolder;
using programtest::ProgramRun;

}  // namespace

TEST(KitSectionsProgram, TheDemoPlaysAndTheDumpTellsPadsPopupAndDebug) {
    const fs::path script = fs::path(MB_SOURCE_DIR) / "docs" / "scripts" / "kit" / "kit-sections.txt";
    for (const char* lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        ProgramFolder folder;
        const ProgramRun r =
            folder.Run("--seed 5 --scene KitSections --lang " + std::string(lang) + " --script " + script.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const nlohmann::json left = folder.Json("kit-pads.json");
        EXPECT_EQ(left["pads"]["kit_pad_left"]["open"], true);
        EXPECT_EQ(left["pads"]["kit_pad_right"]["open"], false);
        EXPECT_EQ(left["windows"]["popup"], false);
        EXPECT_TRUE(left["debug"].is_null());
        const nlohmann::json right = folder.Json("kit-pads-right.json");
        EXPECT_EQ(right["pads"]["kit_pad_left"]["open"], false);
        EXPECT_EQ(right["pads"]["kit_pad_right"]["open"], true);
        const nlohmann::json popup = folder.Json("kit-popup.json");
        EXPECT_EQ(popup["windows"]["popup"], true);
        EXPECT_EQ(popup["timeScale"], 0);
        const nlohmann::json done = folder.Json("kit-popup-done.json");
        EXPECT_EQ(done["windows"]["popup"], false);
        EXPECT_EQ(done["timeScale"], 1);
        for (const fs::path shot : {"kit-pads.png", "kit-touch.png", "kit-popup-1.png", "kit-popup-2.png"})
            EXPECT_TRUE(fs::exists(folder.Path() / shot)) << shot;
    }
}

TEST(KitSectionsProgram, TheGameSceneDumpTellsWhetherTheDebugButtonIsUsable) {
    ProgramFolder folder;
    const ProgramRun r =
        folder.Play("--seed 5", "frames 2\ndump early.json\nwait 1.2\ndump late.json\nquit\n", "s.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(folder.Json("early.json")["debug"], (nlohmann::json{{"canHack", false}}));
    EXPECT_EQ(folder.Json("late.json")["debug"], (nlohmann::json{{"canHack", true}}));
    EXPECT_TRUE(folder.Json("late.json")["pads"].empty());
}
