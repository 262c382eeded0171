// The demo scripts in docs/scripts/ are what the README and the pictures in docs/screens/
// are made from: each one plays to its end headless, in both languages, with no error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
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

class DocsScripts : public ::testing::TestWithParam<std::string> {};

TEST_P(DocsScripts, PlaysToItsEndInBothLanguages) {
    const fs::path script = fs::path(MB_SOURCE_DIR) / "docs" / "scripts" / GetParam();
    for (const char* lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        TempFolder folder;
        // Pictures and dumps go to the folder the script runs in.
        const std::string args = "--headless --seed 5 --lang " + std::string(lang) + " --data-dir " +
            (folder.Path() / "data").string() + " --script " + script.string();
        const std::string env = "cd " + folder.Path().string() + " &&";
        // A "first-…" script plays the app's first start; the others start on the board.
        const bool first = GetParam().rfind("first-", 0) == 0;
        const ProgramRun r = first ? MirablocFromStart(args, env) : Mirabloc(args, env);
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
