// The desktop device without a display: a temp data folder, no rumble device, and a
// recorder in place of the system's link handler, so nothing is launched.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#include "platform/device/DataFolder.h"
#include "platform/device/LinkPolicy.h"
#include "platform/device/sdl/SdlDevice.h"
#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace {
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary);
    out << content;
}

struct Opened {
    std::vector<std::string> urls;
    bool works = true;
};

std::unique_ptr<SdlDevice> OpenDevice(const fs::path& dataDir, Opened& opened, std::string storeWebBase = {}) {
    SdlDeviceOptions options;
    options.dataDir = dataDir;
    options.useHaptics = false;
    options.storeWebBase = std::move(storeWebBase);
    options.openUrl = [&opened](const std::string& url) {
        opened.urls.push_back(url);
        return opened.works;
    };
    auto device = SdlDevice::Open(std::move(options));
    EXPECT_TRUE(device) << device.Why();
    return device ? std::move(*device) : nullptr;
}

}  // namespace

TEST(DataFolderTest, AMissingFolderIsCreatedWithItsParents) {
    TempFolder temp{"mb device "};  // a blank on purpose: paths with blanks must survive file:// addresses
    const fs::path folder = temp.Path() / "a" / "b" / "data";
    const auto access = DataFolder::Prepare(folder);
    ASSERT_TRUE(access) << access.Why();
    EXPECT_TRUE(access->writable) << access->whyReadOnly;
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));  // the write probe is gone
}

TEST(DataFolderTest, AnUnusableFolderIsAClearError) {
    TempFolder temp{"mb device "};  // a blank on purpose: paths with blanks must survive file:// addresses
    WriteFile(temp.Path() / "plain-file", "x");
    const struct {
        fs::path folder;
        std::string says;
    } cases[] = {
        {temp.Path() / "plain-file", "plain-file"},
        {temp.Path() / "plain-file" / "below", "cannot create"},
        {"", "no folder"},
    };
    for (const auto& c : cases) {
        const auto access = DataFolder::Prepare(c.folder);
        ASSERT_FALSE(access) << c.folder;
        EXPECT_NE(access.Why().find(c.says), std::string::npos) << access.Why();
    }
}

TEST(DataFolderTest, AReadOnlyFolderIsUsableButNotWritable) {
    TempFolder temp{"mb device "};
    fs::path folder = temp.Path() / "locked";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    struct Restore {
        fs::path p;
        ~Restore() { fs::permissions(p, fs::perms::owner_all); }
    } restore{folder};
    // Root writes into read-only folders; a folder of /proc takes no new file from anyone.
    if (::access(folder.c_str(), W_OK) == 0) folder = "/proc/self/fdinfo";

    const auto access = DataFolder::Prepare(folder);
    ASSERT_TRUE(access) << access.Why();
    EXPECT_FALSE(access->writable) << folder;
    EXPECT_NE(access->whyReadOnly.find("cannot write into"), std::string::npos) << access->whyReadOnly;

    Opened opened;
    auto device = OpenDevice(folder, opened);
    ASSERT_TRUE(device);
    EXPECT_FALSE(device->DataFolderWritable());
    EXPECT_EQ(device->DataFolder(), folder);
}

TEST(SdlDeviceTest, TheDataDirOverrideIsCreatedAndAnUnusableOneRefusesToOpen) {
    TempFolder temp{"mb device "};  // a blank on purpose: paths with blanks must survive file:// addresses
    Opened opened;
    auto device = OpenDevice(temp.Path() / "new" / "data", opened);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->DataFolder(), temp.Path() / "new" / "data");
    EXPECT_TRUE(fs::is_directory(device->DataFolder()));

    WriteFile(temp.Path() / "taken", "x");
    SdlDeviceOptions options;
    options.dataDir = temp.Path() / "taken" / "data";
    const auto refused = SdlDevice::Open(options);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Why().find("data folder cannot be used"), std::string::npos) << refused.Why();
}

TEST(SdlDeviceTest, SharesAreNumberedFilesThatNeverOverwriteEachOther) {
    TempFolder temp{"mb device "};  // a blank on purpose: paths with blanks must survive file:// addresses
    Opened opened;
    auto device = OpenDevice(temp.Path(), opened);
    ASSERT_TRUE(device);
    const Device::Png first{0x89, 'P', 'N', 'G', 0, 1};
    ASSERT_TRUE(device->Share(first, "Beat my record! #1"));
    ASSERT_TRUE(device->Share({0x89, 'P', 'N', 'G', 2}, "second"));

    const fs::path shares = temp.Path() / "shares";
    EXPECT_EQ(ReadFile(shares / "share-1.png"), std::string(first.begin(), first.end()));
    EXPECT_EQ(ReadFile(shares / "share-1.txt"), "Beat my record! #1");
    EXPECT_EQ(ReadFile(shares / "share-2.txt"), "second");
    EXPECT_EQ(device->ClipboardText(), "second");
    ASSERT_EQ(opened.urls.size(), 2u);
    // The temp folder's name holds blanks: the address carries them encoded.
    EXPECT_EQ(opened.urls[1], LinkPolicy::FileUrl(fs::absolute(shares / "share-2.png")));
    EXPECT_EQ(opened.urls[1].find(' '), std::string::npos);

    // A lone text of a later number (another run, a copy by hand) is not overwritten.
    WriteFile(shares / "share-7.txt", "kept");
    WriteFile(shares / "share-x.png", "not a share");
    ASSERT_TRUE(device->Share({1}, "third"));
    EXPECT_EQ(ReadFile(shares / "share-7.txt"), "kept");
    EXPECT_EQ(ReadFile(shares / "share-8.txt"), "third");
    EXPECT_FALSE(fs::exists(shares / "share-3.png"));
    // What the run wrote, by name, oldest first (the files put there by hand are not listed).
    EXPECT_EQ(device->SharedFiles(),
              (std::vector<std::string>{"share-1.png", "share-1.txt", "share-2.png", "share-2.txt", "share-8.png",
                                        "share-8.txt"}));
}

TEST(SdlDeviceTest, AShareWithoutAViewerIsStillSavedButUnwritableFilesFail) {
    TempFolder temp{"mb device "};  // a blank on purpose: paths with blanks must survive file:// addresses
    Opened opened;
    opened.works = false;
    auto device = OpenDevice(temp.Path(), opened);
    ASSERT_TRUE(device);
    {
        LogCapture log;
        EXPECT_TRUE(device->Share({1, 2}, "text"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "no viewer opened"));
        EXPECT_TRUE(fs::exists(temp.Path() / "shares" / "share-1.png"));
    }
    // The shares folder is taken by a file: nothing can be saved.
    fs::remove_all(temp.Path() / "shares");
    WriteFile(temp.Path() / "shares", "in the way");
    LogCapture log;
    EXPECT_FALSE(device->Share({1, 2}, "text"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be saved"));
    EXPECT_EQ(device->SharedFiles(), (std::vector<std::string>{"share-1.png", "share-1.txt"}));
}

TEST(SdlDeviceTest, VibratingWithoutARumbleDeviceIsLogged) {
    TempFolder temp{"mb device "};  // a blank on purpose: paths with blanks must survive file:// addresses
    Opened opened;
    auto device = OpenDevice(temp.Path(), opened);
    ASSERT_TRUE(device);
    LogCapture log;
    device->Vibrate(25);
    device->Vibrate(0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "vibrate 25 ms"));
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
}

TEST(SdlDeviceTest, StoreLinksGoToTheConfiguredWebAddressAndRefusedLinksGoNowhere) {
    TempFolder temp{"mb device "};  // a blank on purpose: paths with blanks must survive file:// addresses
    Opened opened;
    auto device = OpenDevice(temp.Path(), opened, "https://store.example/apps/");
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->OpenLink("market://details?id=com.example.game"));
    EXPECT_TRUE(device->OpenLink("https://example.org/policy"));
    EXPECT_FALSE(device->OpenLink("file:///etc/passwd"));
    EXPECT_EQ(opened.urls,
              (std::vector<std::string>{"https://store.example/apps/details?id=com.example.game",
                                        "https://example.org/policy"}));

    // A base that is not an https address is dropped with a warning: links pass unchanged.
    Opened plain;
    LogCapture log;
    auto other = OpenDevice(temp.Path(), plain, "javascript:alert(1)//");
    ASSERT_TRUE(other);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a valid https address"));
    EXPECT_TRUE(other->OpenLink("market://search?q=pub:Example"));
    EXPECT_EQ(plain.urls, std::vector<std::string>{"market://search?q=pub:Example"});
}

TEST(SdlDeviceTest, TheLanguageFollowsTheSystemLocaleAndTheOverride) {
    TempFolder temp{"mb device "};  // a blank on purpose: paths with blanks must survive file:// addresses
    Opened opened;
    auto device = OpenDevice(temp.Path(), opened);
    ASSERT_TRUE(device);
    ScopedEnv language("LANGUAGE", "");
    {
        ScopedEnv lang("LANG", "ru_RU.UTF-8");
        EXPECT_EQ(device->Language(), "ru");
    }
    {
        ScopedEnv lang("LANG", "de_DE.UTF-8");
        EXPECT_EQ(device->Language(), "de");
        ASSERT_TRUE(device->SetLanguageOverride("en"));
        EXPECT_EQ(device->Language(), "en");
    }
}

TEST(SdlDeviceTest, TheClipboardWithoutADisplayStaysInsideTheGame) {
    TempFolder temp{"mb device "};  // a blank on purpose: paths with blanks must survive file:// addresses
    Opened opened;
    auto device = OpenDevice(temp.Path(), opened);
    ASSERT_TRUE(device);
    device->SetClipboardText("Побей мой рекорд!");
    EXPECT_EQ(device->ClipboardText(), "Побей мой рекорд!");
}
