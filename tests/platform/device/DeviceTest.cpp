/*
 * Exercises the device layer through FakeDevice: deriving a language from locale names, overriding
 * it, and the vibrate, clipboard, share and screen capture calls. Each test that needs a device
 * builds its own, sets the fake's public fields as the system's answers, calls the device and then
 * reads what the fake recorded. Where a call is refused or fails with a message, a LogCapture is
 * created before the call so that the message can be checked.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/device/fake/FakeDevice.h"
#include "platform/engine/Log.h"

TEST(DeviceLanguageTest, LocaleNamesGiveTheirTwoLetterLanguage) {
    // Only the part before the region, encoding or modifier counts, and it must be exactly two
    // ASCII letters, returned in lower case. So "ru_RU.UTF-8" gives "ru", while "rus" is too long,
    // "r1" holds a digit and "C.UTF-8" leaves just "C". The last entry begins with a two-byte
    // Cyrillic letter. An empty result means no usable language.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ru", "ru"},    {"ru_RU", "ru"}, {"ru-RU", "ru"}, {"ru_RU.UTF-8", "ru"},
        {"RU", "ru"},    {"en_US", "en"}, {"de", "de"},    {"sr@latin", "sr"},
        {"pt-BR", "pt"}, {"C", ""},       {"C.UTF-8", ""}, {"POSIX", ""},
        {"", ""},        {"rus", ""},     {"r1", ""},      {"\xD1\x80u", ""},
    };
    for (const auto& [locale, code] : cases) { EXPECT_EQ(Device::LanguageFromLocale(locale), code) << locale; }
}

TEST(DeviceLanguageTest, TheFirstUsablePreferredLanguageWinsAndEnglishIsTheLastResort) {
    FakeDevice device;
    // "C" yields no language, so the search moves on to the second entry.
    device.systemLocales = {"C", "ru_RU"};
    EXPECT_EQ(device.Language(), "ru");
    device.systemLocales = {"de_DE", "ru_RU"};
    EXPECT_EQ(device.Language(), "de");  // asked anew: a changed system language shows at once
    device.systemLocales = {};
    EXPECT_EQ(device.Language(), "en");
    device.systemLocales = {"POSIX"};
    EXPECT_EQ(device.Language(), "en");
}

TEST(DeviceLanguageTest, AnOverrideReplacesTheSystemLanguageUntilCleared) {
    FakeDevice device;
    device.systemLocales = {"de_DE"};
    // Capitals are accepted and stored as lower case.
    EXPECT_TRUE(device.SetLanguageOverride("RU"));
    EXPECT_EQ(device.Language(), "ru");
    {
        LogCapture log;
        EXPECT_FALSE(device.SetLanguageOverride("russian"));
        // Stricter than the system locales: a full locale name is not cut down to its language
        // here but refused.
        EXPECT_FALSE(device.SetLanguageOverride("ru_RU"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a two-letter language code"));
    }
    EXPECT_EQ(device.Language(), "ru");  // a refused override changes nothing
    // The empty string is the way to clear the override, not a malformed code.
    EXPECT_TRUE(device.SetLanguageOverride(""));
    EXPECT_EQ(device.Language(), "de");
}

TEST(FakeDeviceTest, RecordsVibrationsClipboardAndShares) {
    FakeDevice device;
    device.Vibrate(25);
    device.Vibrate(0);  // nothing to do
    device.Vibrate(-5);
    device.Vibrate(40);
    // Zero and negative durations are dropped before they are recorded, so four calls leave two
    // entries.
    EXPECT_EQ(device.vibrations, (std::vector<int>{25, 40}));

    device.SetClipboardText("Beat my record!");
    EXPECT_EQ(device.ClipboardText(), "Beat my record!");

    EXPECT_TRUE(device.Share({0x89, 'P', 'N', 'G'}, "text"));
    device.shareWorks = false;
    EXPECT_FALSE(device.Share({1}, "again"));
    // The failed share is recorded too: shareWorks changes the answer, not whether the backend is
    // reached. The assertion also guards the indexing below.
    ASSERT_EQ(device.shares.size(), 2u);
    EXPECT_EQ(device.shares[0].png, (Device::Png{0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(device.shares[0].text, "text");
    EXPECT_EQ(device.shares[1].text, "again");
}

TEST(FakeDeviceTest, SharingWithoutAPictureIsAnErrorThatReachesNoBackend) {
    FakeDevice device;
    LogCapture log;
    EXPECT_FALSE(device.Share({}, "text"));
    EXPECT_TRUE(device.shares.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no picture"));
}

TEST(FakeDeviceTest, ScreenCaptureGoesThroughTheWiredInHook) {
    FakeDevice device;
    {
        LogCapture log;
        EXPECT_TRUE(device.CaptureScreen().empty());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "no screen capture"));
    }
    // Collects the area of each hook call, which shows both what was passed on and whether the
    // hook ran at all.
    std::vector<std::optional<ScreenArea>> asked;
    device.SetScreenCapture([&](const std::optional<ScreenArea>& area) {
        asked.push_back(area);
        return Device::Png{1, 2, 3};
    });
    EXPECT_EQ(device.CaptureScreen(), (Device::Png{1, 2, 3}));
    EXPECT_EQ(device.CaptureScreen(ScreenArea{270, 480, 540, 960}), (Device::Png{1, 2, 3}));
    ASSERT_EQ(asked.size(), 2u);
    // A call without an area reaches the hook as an empty optional, not as a made-up full-screen
    // rectangle.
    EXPECT_FALSE(asked[0].has_value());
    EXPECT_EQ(asked[1], (ScreenArea{270, 480, 540, 960}));
    {
        // An empty area never reaches the renderer.
        LogCapture log;
        // One zero extent is enough to make an area empty. The hook is still wired in, so the
        // count staying at two shows that it was not called.
        EXPECT_TRUE(device.CaptureScreen(ScreenArea{10, 10, 0, 5}).empty());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "area to capture is empty"));
        EXPECT_EQ(asked.size(), 2u);
    }
    // Replaces the first hook. An empty picture from a working hook gets its own warning, distinct
    // from the one for a missing hook.
    device.SetScreenCapture([](const std::optional<ScreenArea>&) { return Device::Png{}; });
    LogCapture log;
    EXPECT_TRUE(device.CaptureScreen().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "gave no picture"));
}
