// The program as a player or a script runs it: a headless replay, and what bad input does.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;

namespace {
struct ProgramRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

ProgramRun Mirabloc(const std::string& args, const std::string& env = "") {
    const std::string cmd = env + " " MB_BINARY_DIR "/app/mirabloc " + args + " 2>&1";
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct Folder {
    fs::path path;
    Folder() {
        path = fs::path(MB_BINARY_DIR) / "test-app" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(path);
        fs::create_directories(path);
    }
    fs::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name) << text;
        return path / name;
    }
};

TEST(Program, HeadlessScriptWritesAScreenshotAndADump) {
    Folder f;
    const fs::path script = f.Write("run.txt",
                                    "frames 3\nscreenshot " + (f.path / "shot.png").string() + "\ndump " +
                                        (f.path / "dump.json").string() + "\nquit\n");
    ProgramRun r =
        Mirabloc("--headless --seed 5 --data-dir " + (f.path / "data").string() + " --script " + script.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(fs::exists(f.path / "shot.png"));
    EXPECT_GT(fs::file_size(f.path / "shot.png"), 1000u);
    std::ifstream in(f.path / "dump.json");
    nlohmann::json dump = nlohmann::json::parse(in);
    for (const char* key : {"scene", "frame", "time", "unscaledTime", "timeScale", "buttons", "board", "progress",
                            "windows", "toast", "sounds", "analytics"})
        EXPECT_TRUE(dump.contains(key)) << key;
    EXPECT_EQ(dump["frame"], 3);
    EXPECT_TRUE(fs::exists(f.path / "data" / "store.sqlite"));
    EXPECT_TRUE(fs::exists(f.path / "data" / "mirabloc.log"));
}

TEST(Program, AScriptsDumpListsTheSoundsPlayedSinceTheLastDump) {
    Folder f;
    const fs::path script = f.Write(
        "run.txt", "frames 3\npress-cell 4 4\nrelease\nframes 2\ndump " + (f.path / "dump.json").string() + "\nquit\n");
    ProgramRun r =
        Mirabloc("--headless --seed 5 --data-dir " + (f.path / "data").string() + " --script " + script.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(f.path / "dump.json");
    nlohmann::json dump = nlohmann::json::parse(in);
    ASSERT_TRUE(dump["sounds"].is_array());
    ASSERT_FALSE(dump["sounds"].empty()) << "the press on a cell plays a piano note";
    EXPECT_EQ(dump["sounds"][0].get<std::string>().rfind("5/", 0), 0u) << dump["sounds"].dump();
}

TEST(Program, BadInputGetsAClearMessageAndItsExitCode) {
    Folder f;
    const std::string data = " --data-dir " + (f.path / "data").string();
    struct Case {
        std::string args, env;
        int exitCode;
        std::string says;
    };
    const fs::path badScript = f.Write("bad.txt", "frames 1\njump 3\n");
    const fs::path missingTarget = f.Write("target.txt", "tap-action nowhere\n");
    const fs::path blocked = f.Write("blocked", "a file, not a folder");
    const std::vector<Case> cases = {
        {"--bogus", "", 2, "--bogus"},
        {"--window 5x5", "", 2, "--window"},
        {"--headless --script " + badScript.string() + data, "", 3, "line 2: unknown command \"jump\""},
        {"--headless --script " + missingTarget.string() + data, "", 3, "line 1: no active button"},
        {"--headless --scene Nowhere" + data, "", 2, "no scene \"Nowhere\""},
        {data, "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=", 2, "try --headless"},
        {"--headless --frames 2 --data-dir " + (blocked / "sub").string(), "", 1, "blocked"},
    };
    for (const Case& c : cases) {
        ProgramRun r = Mirabloc(c.args, c.env);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(Program, MissingAssetsAndNoSoundDeviceAreLoggedNotFatal) {
    Folder f;
    ProgramRun r = Mirabloc("--headless --frames 3 --assets " + (f.path / "no-assets").string() + " --data-dir " +
                            (f.path / "data").string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("No sound clips in"), std::string::npos) << r.output;
    ProgramRun help = Mirabloc("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
}
}  // namespace
