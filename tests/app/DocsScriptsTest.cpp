// The demo scripts in docs/scripts/ are what the README and the pictures in docs/screens/
// are made from: each one plays to its end headless, in both languages, with no error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramRun.h"
#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;
using programtest::Mirabloc;
using programtest::MirablocFromStart;
using programtest::ProgramRun;

std::vector<std::string> DemoScripts() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(MB_SOURCE_DIR) / "docs" / "scripts"))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A script that needs more than the defaults says so on its first line, as
// "# options: --scene Kit"; render-screens.sh runs it with the same options.
std::string ScriptOptions(const fs::path& script) {
    std::ifstream in(script);
    std::string first;
    std::getline(in, first);
    const std::string tag = "# options: ";
    if (first.rfind(tag, 0) != 0) return "";
    const std::string options = first.substr(tag.size());
    // Plain words only: the line goes into a shell command.
    for (const char c : options)
        if (!std::isalnum(static_cast<unsigned char>(c)) &&
            std::string_view(" -_.=x").find(c) == std::string_view::npos)
            return " --options-line-with-other-characters";
    return " " + options;
}

// A script whose first line says "# first-time player" plays on a folder with no tutorial
// seen; every other one as a returning player.
programtest::Player PlayerOf(const fs::path& script) {
    std::ifstream in(script);
    std::string first;
    std::getline(in, first);
    return first.rfind("# first-time player", 0) == 0 ? programtest::Player::FirstTime : programtest::Player::Returning;
}

class DocsScripts : public ::testing::TestWithParam<std::string> {};

TEST_P(DocsScripts, PlaysToItsEndInBothLanguages) {
    const fs::path script = fs::path(MB_SOURCE_DIR) / "docs" / "scripts" / GetParam();
    for (const char* lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        TempFolder folder;
        // Pictures and dumps go to the folder the script runs in.
        const std::string args = "--headless --seed 5 --lang " + std::string(lang) + " --data-dir " +
            (folder.Path() / "data").string() + " --script " + script.string() + ScriptOptions(script);
        const std::string env = "cd " + folder.Path().string() + " &&";
        // A "first-…" script plays the app's first start; the others start on the board.
        const bool first = GetParam().rfind("first-", 0) == 0;
        const ProgramRun r = first ? MirablocFromStart(args, env) : Mirabloc(args, env, PlayerOf(script));
        EXPECT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 2000 ? r.output.size() - 2000 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, DocsScripts, ::testing::ValuesIn(DemoScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param.substr(0, info.param.size() - 4))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });
}  // namespace
