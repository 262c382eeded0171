// The kit's sections scene in the program: its demo script plays to its end in both
// languages, and the dump tells the pads, the offer popup among the windows, and the
// debug button (none in this scene; usable in the Game scene once a second has passed).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "ProgramRun.h"
#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;
using programtest::Mirabloc;
using programtest::ProgramRun;

nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

TEST(KitSectionsProgram, TheDemoPlaysAndTheDumpTellsPadsPopupAndDebug) {
    const fs::path script = fs::path(MB_SOURCE_DIR) / "docs" / "scripts" / "kit" / "kit-sections.txt";
    for (const char* lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        TempFolder folder;
        const ProgramRun r =
            Mirabloc("--headless --seed 5 --scene KitSections --lang " + std::string(lang) + " --data-dir " +
                         (folder.Path() / "data").string() + " --script " + script.string(),
                     "cd " + folder.Path().string() + " &&");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const nlohmann::json left = ReadJson(folder.Path() / "kit-pads.json");
        EXPECT_EQ(left["pads"]["kit_pad_left"]["open"], true);
        EXPECT_EQ(left["pads"]["kit_pad_right"]["open"], false);
        EXPECT_EQ(left["windows"]["popup"], false);
        EXPECT_TRUE(left["debug"].is_null());
        const nlohmann::json right = ReadJson(folder.Path() / "kit-pads-right.json");
        EXPECT_EQ(right["pads"]["kit_pad_left"]["open"], false);
        EXPECT_EQ(right["pads"]["kit_pad_right"]["open"], true);
        const nlohmann::json popup = ReadJson(folder.Path() / "kit-popup.json");
        EXPECT_EQ(popup["windows"]["popup"], true);
        EXPECT_EQ(popup["timeScale"], 0);
        const nlohmann::json done = ReadJson(folder.Path() / "kit-popup-done.json");
        EXPECT_EQ(done["windows"]["popup"], false);
        EXPECT_EQ(done["timeScale"], 1);
        for (const fs::path shot : {"kit-pads.png", "kit-touch.png", "kit-popup-1.png", "kit-popup-2.png"})
            EXPECT_TRUE(fs::exists(folder.Path() / shot)) << shot;
    }
}

TEST(KitSectionsProgram, TheGameSceneDumpTellsWhetherTheDebugButtonIsUsable) {
    TempFolder folder;
    std::ofstream(folder.Path() / "s.txt") << "frames 2\ndump early.json\nwait 1.2\ndump late.json\nquit\n";
    const ProgramRun r = Mirabloc("--headless --seed 5 --data-dir " + (folder.Path() / "data").string() + " --script " +
                                      (folder.Path() / "s.txt").string(),
                                  "cd " + folder.Path().string() + " &&");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadJson(folder.Path() / "early.json")["debug"], (nlohmann::json{{"canHack", false}}));
    EXPECT_EQ(ReadJson(folder.Path() / "late.json")["debug"], (nlohmann::json{{"canHack", true}}));
    EXPECT_TRUE(ReadJson(folder.Path() / "late.json")["pads"].empty());
}
