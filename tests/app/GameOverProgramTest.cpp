// The program plays a whole game to its end with the documented script (fourteen moves on
// --seed 5 that leave no room, then the restart button), read back from the dumps it
// writes on the way: windows, fade and labels.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include "ProgramFolder.h"

namespace fs = std::filesystem;

namespace {
// On the board, as a returning player starts.
using programtest::MirablocIn;

using programtest::ReadJson;

TEST(GameOverProgram, TheDocumentedScriptPlaysToTheResultWindowAndRestarts) {
    const fs::path dir = fs::path(MB_BINARY_DIR) / "test-app" / "GameOverProgram";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = fs::path(MB_SOURCE_DIR) / "docs" / "scripts" / "game-over.txt";
    std::string out;
    const int code = MirablocIn(
        dir, "--headless --seed 5 --data-dir '" + (dir / "data").string() + "' --script '" + script.string() + "'",
        out);
    ASSERT_EQ(code, 0) << out;

    // Settled after the loss: the window shows, the labels are counted to the record.
    const nlohmann::json result = ReadJson(dir / "game-over-result.json");
    EXPECT_EQ(result["windows"],
              (nlohmann::json{{"continue", false},
                              {"result", true},
                              {"tapToContinue", false},
                              {"pause", false},
                              {"settings", false},
                              {"exit", false},
                              {"gift", false},
                              {"rewardAds", false},
                              {"shop", false},
                              {"stats", false},
                              {"rateUs", false},
                              {"accessibility", false}}));
    EXPECT_EQ(result["fade"], (nlohmann::json{{"isShow", false}, {"blocking", false}}));
    const int score = result["progress"]["score"];
    EXPECT_GT(score, 0);
    EXPECT_EQ(result["labels"]["result_score"], std::to_string(score));
    EXPECT_EQ(result["labels"]["result_best_score"], std::to_string(score)) << "a first game sets the best score";
    EXPECT_EQ(result["progress"]["progressStored"]["bestScore"], score);
    EXPECT_EQ(result["progress"]["progressStored"]["isContinueGame"], false);
    EXPECT_GT(result["board"]["blocks"].size(), 50u) << "a board with no room left";

    // After the restart of the documented script: a new game, the window closed, uncovered.
    const nlohmann::json next = ReadJson(dir / "game-over-new-game.json");
    EXPECT_EQ(next["windows"]["result"], false);
    EXPECT_EQ(next["fade"], (nlohmann::json{{"isShow", false}, {"blocking", false}}));
    EXPECT_EQ(next["board"]["blocks"].size(), 0u);
    EXPECT_EQ(next["board"]["score"], 0);
    EXPECT_EQ(next["board"]["bestScore"], score);
    EXPECT_EQ(next["progress"]["countLaunch"], result["progress"]["countLaunch"].get<int>() + 1);

    // Half-way through the cover the window still shows and touches are swallowed; at
    // the covered moment the new game is already set up under the fade screen.
    const nlohmann::json fading = ReadJson(dir / "game-over-fade.json");
    EXPECT_EQ(fading["fade"], (nlohmann::json{{"isShow", false}, {"blocking", true}}));
    EXPECT_EQ(fading["windows"]["result"], true);
    EXPECT_GT(fading["board"]["blocks"].size(), 50u);
    const nlohmann::json covered = ReadJson(dir / "game-over-covered.json");
    EXPECT_EQ(covered["fade"], (nlohmann::json{{"isShow", true}, {"blocking", true}}));
    EXPECT_EQ(covered["windows"]["result"], false);
    EXPECT_EQ(covered["board"]["blocks"].size(), 0u);
    int setups = 0;
    for (const auto& e : covered["analytics"]) setups += e["name"] == "setup";
    EXPECT_EQ(setups, 6) << "one new game set up";
}
}  // namespace

namespace {
// The HUD and the continue offer in the program, with the documented script, in both
// languages: the dump's windows registry names the offer, and the labels registry carries
// the HUD's score labels as drawn.
TEST(HudProgram, TheDocumentedScriptShowsTheHudThenTheOfferMidCountdown) {
    for (const char* lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        const fs::path dir = fs::path(MB_BINARY_DIR) / "test-app" / (std::string("HudProgram-") + lang);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path script = fs::path(MB_SOURCE_DIR) / "docs" / "scripts" / "hud-and-continue.txt";
        std::string out;
        const int code = MirablocIn(dir,
                                    std::string("--headless --seed 5 --lang ") + lang + " --data-dir '" +
                                        (dir / "data").string() + "' --script '" + script.string() + "'",
                                    out);
        ASSERT_EQ(code, 0) << out;

        const nlohmann::json hud = ReadJson(dir / "hud.json");
        EXPECT_EQ(hud["windows"]["continue"], false);
        const int score = hud["progress"]["score"];
        EXPECT_GT(score, 0);
        EXPECT_EQ(hud["labels"]["score"], std::to_string(score));
        EXPECT_EQ(hud["labels"]["best_score"], std::to_string(hud["progress"]["bestScore"].get<int>()));
        EXPECT_EQ(hud["language"], lang);

        const nlohmann::json offer = ReadJson(dir / "continue.json");
        EXPECT_EQ(offer["windows"]["continue"], true);
        EXPECT_EQ(offer["windows"]["result"], false);
        EXPECT_EQ(offer["progress"]["progressStored"]["isContinueGame"], false);
        EXPECT_EQ(offer["labels"]["score"], std::to_string(offer["progress"]["score"].get<int>()));
        // The HUD's share: one picture of the window's size and its text in the language.
        EXPECT_EQ(offer["shares"], (nlohmann::json{"share-1.png", "share-1.txt"}));
        std::ifstream png(dir / "data" / "shares" / "share-1.png", std::ios::binary);
        std::string header(24, '\0');
        png.read(header.data(), 24);
        auto be32 = [&](int at) {
            return (static_cast<unsigned char>(header[at]) << 24) | (static_cast<unsigned char>(header[at + 1]) << 16) |
                (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]);
        };
        EXPECT_EQ(header.substr(1, 3), "PNG");
        EXPECT_EQ(be32(16), 540);
        EXPECT_EQ(be32(20), 960);
        std::ifstream textFile(dir / "data" / "shares" / "share-1.txt");
        const std::string text{std::istreambuf_iterator<char>(textFile), std::istreambuf_iterator<char>()};
        const bool english = text.find("Beat my record") != std::string::npos;
        EXPECT_EQ(english, std::string(lang) == "en") << text;
    }
}
}  // namespace
