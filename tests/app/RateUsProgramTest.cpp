// The rate-us dialog in the program as installed: the Start scene asks from the sixth start
// of the app on, over the menu once the splash is gone, until the player answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "ProgramRun.h"

namespace fs = std::filesystem;

namespace {
TEST(RateUsProgram, TheSixthStartOfTheAppAsksAndAnAnswerEndsTheAsking) {
    const fs::path dir = fs::path(MB_BINARY_DIR) / "test-app" / "RateUsProgram";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string data = " --data-dir '" + (dir / "data").string() + "'";
    bool first = true;  // the first start accepts the privacy policy
    const auto run = [&](const std::string& body) {
        std::ofstream(dir / "run.txt") << "frames 2\n"
                                       << (first ? "tap-object PolicyToggle\ntap-action policy_confirm\n" : "")
                                       << "wait 3.2\n"
                                       << body << "dump " << (dir / "dump.json").string() << "\nquit\n";
        first = false;
        const auto r =
            programtest::MirablocFromStart("--headless --seed 5 --script '" + (dir / "run.txt").string() + "'" + data);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(dir / "dump.json");
        return nlohmann::json::parse(in);
    };
    for (int start = 1; start <= 5; ++start) {
        SCOPED_TRACE(start);
        EXPECT_EQ(run("")["windows"]["rateUs"], false);
    }
    const nlohmann::json sixth = run("");
    EXPECT_EQ(sixth["scene"], "Start");
    EXPECT_EQ(sixth["windows"]["rateUs"], true);
    // Five stars: the store's page opens and the asking ends.
    const nlohmann::json rated = run("tap-object Star5\nframes 2\ntap-action rate_us_confirm\nframes 2\n");
    EXPECT_EQ(rated["windows"]["rateUs"], false);
    EXPECT_EQ(run("")["windows"]["rateUs"], false) << "answered: never again";
}
}  // namespace
