// The accessibility options through the program: the documented script switches them in
// the options window through the pointer path (tap-object on each row), its dumps show
// them, and a second start over the same data folder begins with what was chosen.
#include <gtest/gtest.h>

#include "ProgramFolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {
// On the board, as a returning player starts.
using programtest::MirablocIn;

using programtest::ReadJson;

nlohmann::json Options(bool colorBlind, bool highContrast, bool reducedMotion, bool largerText) {
    return {{"colorBlind", colorBlind},
            {"highContrast", highContrast},
            {"reducedMotion", reducedMotion},
            {"largerText", largerText}};
}

TEST(AccessibilityProgram, TheRowsSwitchTheOptionsAndASecondStartKeepsThem) {
    const fs::path dir = fs::path(MB_BINARY_DIR) / "test-app" / "AccessibilityProgram";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string common = "--headless --seed 5 --data-dir '" + (dir / "data").string() + "' --script ";
    const fs::path script = fs::path(MB_SOURCE_DIR) / "docs" / "scripts" / "accessibility.txt";
    std::string out;
    ASSERT_EQ(MirablocIn(dir, common + "'" + script.string() + "'", out), 0) << out;

    // The script turns colour-blind on, then swaps it for high contrast, then that for
    // larger text.
    EXPECT_EQ(ReadJson(dir / "access-color-blind.json")["accessibility"], Options(true, false, false, false));
    EXPECT_EQ(ReadJson(dir / "access-larger-text.json")["accessibility"], Options(false, false, false, true));
    EXPECT_FALSE(ReadJson(dir / "access-larger-text.json")["windows"]["accessibility"]);

    // Reduced motion through its row as well; then the app starts again on the same folder.
    {
        std::ofstream s(dir / "motion.txt");
        s << "frames 10\ntap-action settings\nframes 5\ntap-object Accessibility\nframes 20\n"
             "tap-object ReducedMotionSwitch\nframes 2\ndump motion.json\nquit\n";
    }
    out.clear();
    ASSERT_EQ(MirablocIn(dir, common + "motion.txt", out), 0) << out;
    const nlohmann::json motion = ReadJson(dir / "motion.json");
    EXPECT_TRUE(motion["windows"]["accessibility"]);
    EXPECT_EQ(motion["accessibility"], Options(false, false, true, true));
    {
        std::ofstream s(dir / "again.txt");
        s << "frames 2\ndump again.json\nquit\n";
    }
    out.clear();
    ASSERT_EQ(MirablocIn(dir, common + "again.txt", out), 0) << out;
    EXPECT_EQ(ReadJson(dir / "again.json")["accessibility"], Options(false, false, true, true));
}
}  // namespace
