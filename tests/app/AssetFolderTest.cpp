// Where the game finds its sounds: --assets first, then the installed share folder beside
// the program, then the build's; none of them is one clear line and a silent game. Fake
// install trees on disk, looked up directly and by the real program copied into them.
#include "app/AssetFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "platform/engine/Log.h"
#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;

// Makes the missing parent folders first, since an ofstream creates none. Four bytes are enough
// content here: the same bytes in notes.txt are not counted as a clip, so the extension decides
// and not what the file holds.
void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "RIFF";
}

// root/bin (the program's folder), root/share/mirabloc (the installed assets) and
// root/build/assets (the build's), each filled only when a case asks.
struct FakeTree {
    // root has to stay the first member: the paths below are built from it in declaration order.
    // The constructor makes bin only, so a case starts with no asset folder at all.
    TempFolder root{"mb_assets_"};
    fs::path bin = root.Path() / "bin";
    fs::path installed = root.Path() / "share" / "mirabloc";
    fs::path build = root.Path() / "build" / "assets";
    fs::path chosen = root.Path() / "mine";
    FakeTree() { fs::create_directories(bin); }
};
}  // namespace

TEST(AssetFolderTest, InstalledAssetsAreTheShareFolderBesideTheProgram) {
    // The second path ends in a slash, and std::filesystem takes the parent of "/usr/bin/" to be
    // "/usr/bin". A plain step up would then give /usr/bin/share/mirabloc, so the trailing slash
    // needs handling of its own.
    EXPECT_EQ(InstalledAssetsDir("/opt/mb/bin"), fs::path("/opt/mb/share/mirabloc"));
    EXPECT_EQ(InstalledAssetsDir("/usr/bin/"), fs::path("/usr/share/mirabloc"));
}

TEST(AssetFolderTest, TheFirstPlaceWithSoundClipsWins) {
    // One bit each, so a case can fill several places at once: Installed | Build | Chosen is 1 + 2
    // + 4 = 7, and each test of c.fill below picks out its own bit.
    enum Fill { None = 0, Installed = 1, Build = 2, Chosen = 4, EmptyInstalled = 8, ChosenEmpty = 16 };
    struct Case {
        const char* what;
        int fill;
        bool giveChosen, knowProgram;
        const char* expectFolder;  // "installed", "build", "chosen"
        int clips;
        std::optional<std::string> warning;  // the one warning, naming these places
    };
    // The rows go down the order of precedence. A chosen folder is kept even when it has no clips,
    // while an installed one without clips gives way to the build's. With no clips anywhere the
    // installed folder is still the answer, with a count of 0 and a warning.
    const std::vector<Case> cases = {
        {"--assets beats an install and the build", Installed | Build | Chosen, true, true, "chosen", 2, {}},
        {"--assets with no clips is kept, and said", Installed | Build | ChosenEmpty, true, true, "chosen", 0, "mine"},
        {"an installed game uses its share folder", Installed | Build, false, true, "installed", 2, {}},
        {"a game in the build tree uses the build's", Build, false, true, "build", 2, {}},
        {"an install without clips falls through", EmptyInstalled | Build, false, true, "build", 2, {}},
        {"no program path: the build's", Installed | Build, false, false, "build", 2, {}},
        {"nothing anywhere: silent, both named", None, false, true, "installed", 0, "share/mirabloc/sound or "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTree t;
        // The comma keeps both files under the one if. One clip lies a folder deeper, in sound/5,
        // so a count of 2 shows that subfolders are searched too.
        if (c.fill & Installed)
            Touch(t.installed / "sound" / "click.wav"), Touch(t.installed / "sound" / "5" / "1.wav");
        if (c.fill & EmptyInstalled) fs::create_directories(t.installed / "sound");
        if (c.fill & Build) Touch(t.build / "sound" / "click.wav"), Touch(t.build / "sound" / "5" / "1.wav");
        if (c.fill & Chosen) Touch(t.chosen / "sound" / "click.wav"), Touch(t.chosen / "sound" / "back.wav");
        if (c.fill & ChosenEmpty) fs::create_directories(t.chosen);
        // Runs in every case, so the build's sound folder exists even when nothing was asked for:
        // a folder without clips must count as no sounds.
        Touch(t.build / "sound" / "notes.txt");  // only .wav files are clips

        // Made afresh for each case and before the lookup, so that the counts below cover the
        // messages of this one call.
        LogCapture log;
        // An empty path stands for "not given": no --assets in the first place, an unknown program
        // folder in the second.
        const AssetsFound found =
            FindAssets({c.giveChosen ? t.chosen : fs::path(), c.knowProgram ? t.bin : fs::path(), t.build});
        const fs::path want = std::string(c.expectFolder) == "installed" ? t.installed
            : std::string(c.expectFolder) == "build"                     ? t.build
                                                                         : t.chosen;
        EXPECT_EQ(found.folder, want);
        EXPECT_EQ(found.soundClips, c.clips);
        if (c.warning) {
            EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "No sound clips in"));
            EXPECT_TRUE(log.Contains(LogLevel::Warning, *c.warning));
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "plays without sound"));
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
            EXPECT_TRUE(log.Contains(LogLevel::Info,
                                     "Sound clips: " + std::to_string(c.clips) + " in " + (want / "sound").string()));
        }
    }
}

namespace {
// A copy of the built program in root/bin, with the build's sounds in root/share/mirabloc
// when asked: what `cmake --install` lays out.
struct InstallTree {
    // As in FakeTree, root comes first because the other paths are built from it. The program is
    // copied, not linked, so that the folder it runs from is the one in this tree.
    TempFolder root{"mb_install_"};
    fs::path program = root.Path() / "bin" / "mirabloc";
    fs::path sounds = root.Path() / "share" / "mirabloc" / "sound";
    explicit InstallTree(bool withSounds) {
        fs::create_directories(program.parent_path());
        fs::copy_file(MB_BINARY_DIR "/app/mirabloc", program);
        if (withSounds) {
            fs::create_directories(sounds);
            fs::copy(MB_BINARY_DIR "/assets/sound", sounds, fs::copy_options::recursive);
        }
    }
    // Keeps the run's saved data inside the temporary tree. The leading space lets it be appended
    // straight to other options, and the quotes hold the path together in the shell.
    std::string DataDir() const { return " --data-dir '" + (root.Path() / "data").string() + "'"; }
};

// Counted from the build folder at run time, so that adding or removing a sound does not break the
// number expected below. The comparison adds 1 for a .wav and 0 for anything else, folders
// included.
int BuildClips() {
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(MB_BINARY_DIR "/assets/sound"))
        n += e.path().extension() == ".wav";
    return n;
}
}  // namespace

TEST(AssetFolderTest, TheInstalledProgramFindsTheSoundsBesideItself) {
    const int clips = BuildClips();
    ASSERT_GT(clips, 0);
    {
        SCOPED_TRACE("installed with its sounds");
        InstallTree tree(true);
        const auto r = programtest::ProgramAt(tree.program.string(), "--headless --frames 3" + tree.DataDir());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(
            r.output.find("Sound clips: " + std::to_string(clips) + " in " + tree.sounds.string() + " (installed)"),
            std::string::npos)
            << r.output;
    }
    {
        SCOPED_TRACE("--assets overrides the installed folder");
        InstallTree tree(true);
        // The tree has its own sounds as well, so the "(--assets)" label shows that the option won
        // over a folder that would have served.
        const auto r = programtest::ProgramAt(
            tree.program.string(), "--headless --frames 3 --assets '" MB_BINARY_DIR "/assets'" + tree.DataDir());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("in " MB_BINARY_DIR "/assets/sound (--assets)"), std::string::npos) << r.output;
    }
    {
        SCOPED_TRACE("a bare copy of the program falls back on the build's sounds");
        InstallTree tree(false);
        const auto r = programtest::ProgramAt(tree.program.string(), "--headless --frames 3" + tree.DataDir());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("in " MB_BINARY_DIR "/assets/sound (build)"), std::string::npos) << r.output;
    }
}
