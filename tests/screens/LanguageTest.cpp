/*
 * Checks how the game chooses between Russian and English text, both in direct lookups by code and
 * in labels that swap their text as they wake. The fixture puts a fake device into the host, and
 * the tests set its locale list or override before they ask for a string or build a label, because
 * that is when the language is read. A lookup follows a later change of locale, while a label
 * keeps what it got on waking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/fake/FakeDevice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/LanguageController.h"
#include "screens/LocalizeText.h"

namespace {

class LanguageTest : public ::testing::Test {
protected:
    // The body runs after the members below are built, so the host is given the address of a
    // finished device.
    LanguageTest() { Host::Get().device = &device; }

    // A label with its English text and a LocalizeText with the Russian one, woken at once.
    Text* Label(const std::string& en, const std::string& ru) {
        GameObject* canvas = RectTransform::Create("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        GameObject* o = RectTransform::Create("Label", canvas);
        Text* text = nullptr;
        {
            // The scope closes before the return, so LocalizeText has already woken and the caller
            // can read the final text without stepping the engine.
            Engine::BuildScope scope;  // as a scene builder makes it: the text is set before it wakes
            text = o->AddComponent<Text>();
            text->text = en;
            o->AddComponent<LocalizeText>()->text_ru = ru;
        }
        return text;
    }

    // Declared before the engine, so it is built first, destroyed last and present for the
    // engine's whole life.
    FakeDevice device;
    Engine engine{EngineOptions{1}};
};

TEST_F(LanguageTest, GetStringSpeaksTheDevicesLanguageAtEachCall) {
    struct Case {
        const char* locale;
        const char* code;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"ru_RU", "saved", "Сохранено"},
        {"de_DE", "saved", "Saved"},
        {"en_US", "saved", "Saved"},
        {"ru", "velto_failed", "Не удалось загрузить видео. Проверьте соединение с интернетом"},
        {"fr_FR", "velto_failed", "Failed to load the video. Check internet connection"},
        {"ru_RU", "not_buy", "Покупка не прошла :("},
        {"en_GB", "not_buy", "Purchase failed :("},
        {"ru_RU", "iplay", "Побей мой рекорд!"},
        {"ru_RU", "inapp", "в приложении"},
        {"ru_RU", "app_name", "Mirabloc Головоломка"},
        {"ja_JP", "app_name", "Mirabloc Puzzle"},
        {"C", "yes", "Yes"},  // no language at all: English
        // A code no entry has is given back as it is, in every language.
        {"ru_RU", "never_added", "never_added"},
        {"en_US", "never_added", "never_added"},
        {"ru_RU", "Saved", "Saved"},  // codes are compared exactly
        {"ru_RU", "", ""},
    };
    for (const Case& c : cases) {
        device.systemLocales = {c.locale};  // one device whose language changes between calls
        EXPECT_EQ(LanguageController::GetString(c.code), c.expected) << c.locale << " " << c.code;
        // The expected language comes from the start of the locale: "ru" and "ru_RU" give "ru",
        // while "de_DE" and "C" give "en".
        EXPECT_STREQ(LanguageController::Language(), std::string(c.locale).starts_with("ru") ? "ru" : "en");
    }
}

TEST_F(LanguageTest, TheTableHoldsTwelveTextsInItsFixedOrder) {
    std::vector<std::string> codes;
    for (const auto& t : LanguageController::translations()) {
        codes.push_back(t.code);
        EXPECT_FALSE(t.val[LanguageController::kRu].empty()) << t.code;
        EXPECT_NE(t.val[LanguageController::kRu], t.val[LanguageController::kEn]) << t.code;
    }
    // Comparing whole lists checks order, count and duplicates together, so adding or moving a
    // text means changing this list too.
    EXPECT_EQ(codes,
              (std::vector<std::string>{"velto_failed", "error", "record_failed", "save_image", "video", "yes", "take",
                                        "saved", "not_buy", "iplay", "inapp", "app_name"}));
}

TEST_F(LanguageTest, TheLanguageOverrideWinsOverTheSystems) {
    device.systemLocales = {"en_US"};
    ASSERT_TRUE(device.SetLanguageOverride("ru"));
    EXPECT_EQ(LanguageController::GetString("take"), "Забрать");
    // An empty override takes the earlier one away, so the lookup falls back to the system's en_US
    // and gives "Take".
    ASSERT_TRUE(device.SetLanguageOverride(""));
    EXPECT_EQ(LanguageController::GetString("take"), "Take");
}

TEST_F(LanguageTest, LocalizeTextTranslatesOnceWhenItWakesOnARussianDevice) {
    struct Case {
        const char* locale;
        const char* ru;
        const char* shown;
    };
    const std::vector<Case> cases{
        {"ru_RU", "Новая[enter]игра", "Новая\nигра"},  // two lines
        {"ru_RU", "[enter]a[enter][enter]b[enter]", "\na\n\nb\n"},
        {"ru_RU", "Пауза", "Пауза"},
        {"ru_RU", "[enter", "[enter"},              // not the whole marker
        {"de_DE", "Новая[enter]игра", "New game"},  // other languages keep the scene's text
        {"en_US", "Новая[enter]игра", "New game"},
    };
    for (const Case& c : cases) {
        device.systemLocales = {c.locale};
        // Each case needs a new label, since one that has woken does not translate again.
        Text* label = Label("New game", c.ru);
        EXPECT_EQ(label->text, c.shown) << c.locale << " " << c.ru;
    }
}

TEST_F(LanguageTest, ALabelKeepsWhatItWasGivenWhenTheLanguageChangesLater) {
    device.systemLocales = {"ru_RU"};
    Text* russian = Label("Game over", "Конец игры");
    device.systemLocales = {"en_US"};
    Text* english = Label("Game over", "Конец игры");
    device.systemLocales = {"ru_RU"};
    // A frame runs after the last change of locale, so a label that followed the language during
    // updates would show up here.
    engine.Step(1.0 / 60);
    EXPECT_EQ(russian->text, "Конец игры");
    EXPECT_EQ(english->text, "Game over");
}

TEST_F(LanguageTest, ALocalizeTextWithoutALabelIsLoggedAndHarmless) {
    device.systemLocales = {"ru_RU"};
    // Capture starts before the component is added, so a warning is caught whether it comes at
    // waking or in the step.
    LogCapture log;
    GameObject* o = RectTransform::Create("Bare", nullptr);
    o->AddComponent<LocalizeText>()->text_ru = "Текст";
    engine.Step(1.0 / 60);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "LocalizeText on \"Bare\": no text"));
    EXPECT_EQ(o->GetComponent<Text>(), nullptr);
}

}  // namespace
