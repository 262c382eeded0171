// The ad offer popup of the kit's sections scene, opened by its kind buttons and answered
// through the pointer: the texts of each kind in both languages, each way an offer ends,
// the back key, and the game's time scale around it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "KitRun.h"
#include "ads/AdsPopup.h"
#include "gameflow/Setting.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"
#include "uikit/KToast.h"
#include "uikit/KWindows.h"

using kitrun::KitRun;
using L = scenes::KitPopupsLayout;

namespace {

KAdsPopup& Popup() { return *Engine::Current().FindAll<KAdsPopup>().front(); }
std::string Message() { return Popup().messageText->text; }
bool Listed() {
    for (const KWindows::Entry& w : KWindows::List())
        if (w.name == KAdsPopup::kWindowName) return w.shown;
    return false;
}
float Scale() { return Engine::Current().clock.timeScale; }

// Counts the grants of the run.
struct Grants {
    Grants() : link(KAdsPopup::eventOk().Subscribe([this](const bool& ok) { values.push_back(ok); })) {}
    std::vector<bool> values;
    Subscription link;
};

}  // namespace

// Each kind button opens the popup with its text in the device's language (reward 30,
// cost 50, coins 20: kind 1 is 30 short); the game stands still while it shows; "No"
// closes it, grants nothing and gives the time scale back.
TEST(PopupScenario, EachKindAsksItsQuestionInBothLanguages) {
    struct Case {
        const char* locale;
        int kind;
        const char* text;
    };
    const std::vector<Case> cases{
        {"en_US", 0, "View ads and get <b>30</b> coins?"},
        {"en_US", 1, "Not enough <b>30</b> coins.\nView ads and get <b>30</b> coins?"},
        {"en_US", 2, "Buy the selected item for <b>50</b> coins?"},
        {"en_US", 3, "Open new element for viewing ads?"},
        {"en_US", 4, "Continue the game for viewing ads?"},
        {"ru_RU", 0, "Посмотреть рекламу и получить <b>30</b> монет?"},
        {"ru_RU", 1, "Не хватает <b>30</b> монет.\nПосмотреть рекламу и получить <b>30</b> монет?"},
        {"ru_RU", 2, "Купить выбранный элемент за <b>50</b> монет?"},
        {"ru_RU", 3, "Открыть новый элемент за просмотр рекламы?"},
        {"ru_RU", 4, "Продолжить игру за просмотр рекламы?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " kind " + std::to_string(c.kind));
        KitRun run({.locale = c.locale});
        Grants grants;
        EXPECT_FALSE(Listed());
        run.Tap(L::kOpenAction, c.kind);
        EXPECT_TRUE(Listed());
        EXPECT_TRUE(KAdsPopup::isOpen());
        EXPECT_EQ(Popup().typePopup, c.kind);
        EXPECT_EQ(Message(), c.text);
        EXPECT_EQ(Scale(), 0);
        run.Tap(KAdsPopup::kNoAction);
        EXPECT_FALSE(Listed());
        EXPECT_FALSE(KAdsPopup::isOpen());
        EXPECT_EQ(Scale(), 1);
        EXPECT_TRUE(grants.values.empty());
    }
}

// A kind without a text leaves the text as it was.
TEST(PopupScenario, AnUnknownKindKeepsTheLastText) {
    KitRun run;
    run.Tap(L::kOpenAction, 3);
    run.Tap(KAdsPopup::kNoAction);
    KAdsPopup::Init(9, 1, 2, 3);
    run.Step();
    EXPECT_TRUE(KAdsPopup::isOpen());
    EXPECT_EQ(Message(), "Open new element for viewing ads?");
}

// "Yes" with each way an offer can end: what is granted, whether the popup stays, the
// toast, how many videos were shown.
TEST(PopupScenario, YesEndsEachOfferAsTheAdDid) {
    using Script = std::function<void(KitRun&)>;
    struct Case {
        const char* name;
        kitrun::Setup setup;
        bool testMode;
        int kind;
        Script afterYes;
        std::vector<bool> grants;
        bool stillOpen;
        std::optional<std::string> toast;
        int rewardedShows;
        std::vector<std::string> fallbackShows;
    };
    const Script nothing = [](KitRun& r) { r.Step(3); };
    const Script finished = [](KitRun& r) {
        r.Step();
        r.sdk.Rewarded()->RaiseRewarded();
        r.sdk.Rewarded()->RaiseClosed();
        r.Step(3);
    };
    const Script skipped = [](KitRun& r) {
        r.Step();
        r.sdk.Rewarded()->RaiseClosed();
        r.Step(3);
    };
    const std::vector<Case> cases{
        {"the ad ran to its end", {}, false, 0, finished, {true}, false, std::nullopt, 1, {}},
        {"the ad was skipped", {}, false, 1, skipped, {}, false, std::nullopt, 1, {}},
        {"a purchase: no ad, granted at once", {}, false, 2, nothing, {true}, false, std::nullopt, 0, {}},
        {"the fallback ran to its end",
         {.rewardedLoaded = false, .fallbackReady = true},
         false,
         3,
         [](KitRun& r) {
             EXPECT_TRUE(r.fallback.Finish(AdShowResult::Finished));
             r.Step(3);
         },
         {true},
         false,
         std::nullopt,
         0,
         {"rewardedVideo"}},
        {"the fallback was skipped",
         {.rewardedLoaded = false, .fallbackReady = true},
         false,
         3,
         [](KitRun& r) {
             EXPECT_TRUE(r.fallback.Finish(AdShowResult::Skipped));
             r.Step(3);
         },
         {},
         true,
         std::nullopt,
         0,
         {"rewardedVideo"}},
        {"no ad anywhere",
         {.rewardedLoaded = false},
         false,
         4,
         nothing,
         {},
         false,
         "Failed to load the video. Check internet connection",
         0,
         {}},
        {"no ad anywhere, in Russian",
         {.locale = "ru_RU", .rewardedLoaded = false},
         false,
         4,
         nothing,
         {},
         false,
         "Не удалось загрузить видео. Проверьте соединение с интернетом",
         0,
         {}},
        // The toast says the reward was given, and so it is.
        {"test mode, an ad loaded", {}, true, 0, nothing, {true}, false, KAdsPopup::kTestToast, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitRun run(c.setup);
        if (c.testMode) {
            GameObject::Create("Setting")->AddComponent<Setting>();
            run.Step();
            Setting::Inst()->settings->isTestMode = true;
        }
        Grants grants;
        run.Tap(L::kOpenAction, c.kind);
        const int showsBefore = run.sdk.Rewarded()->ShowCount();
        run.Tap(KAdsPopup::kYesAction);
        c.afterYes(run);
        EXPECT_EQ(grants.values, c.grants);
        EXPECT_EQ(KAdsPopup::isOpen(), c.stillOpen);
        EXPECT_EQ(Scale(), c.stillOpen ? 0 : 1);
        EXPECT_EQ(KToast::ShownText(), c.toast);
        EXPECT_EQ(run.sdk.Rewarded()->ShowCount() - showsBefore, c.rewardedShows);
        EXPECT_EQ(run.fallback.Shows(), c.fallbackShows);
    }
}

// A video that failed to show leaves the popup open, granting nothing.
TEST(PopupScenario, AFailedVideoLeavesThePopupOpen) {
    KitRun run;
    Grants grants;
    run.Tap(L::kOpenAction, 0);
    run.sdk.Rewarded()->ExpireAfterNextQuery();
    run.Tap(KAdsPopup::kYesAction);
    run.Step(3);
    EXPECT_TRUE(KAdsPopup::isOpen());
    EXPECT_TRUE(grants.values.empty());
    EXPECT_EQ(Scale(), 0);
}

// The back key closes the popup without granting, and the game goes on.
TEST(PopupScenario, TheBackKeyClosesWithoutGranting) {
    KitRun run;
    Grants grants;
    run.Tap(L::kOpenAction, 2);
    run.input.Back();
    run.Step(2);
    EXPECT_FALSE(KAdsPopup::isOpen());
    EXPECT_FALSE(Listed());
    EXPECT_TRUE(grants.values.empty());
    EXPECT_EQ(Scale(), 1);
}

// The accepted offers are counted on the section's line, in the device's language.
TEST(PopupScenario, TheSectionCountsTheAcceptedOffers) {
    struct Case {
        const char* locale;
        const char* none;
        const char* two;
    };
    for (const Case& c : std::vector<Case>{{"en_US", "Offers accepted: 0", "Offers accepted: 2"},
                                           {"ru_RU", "Принято предложений: 0", "Принято предложений: 2"}}) {
        SCOPED_TRACE(c.locale);
        KitRun run({.locale = c.locale});
        const auto line = [] {
            for (Text* t : Engine::Current().FindAll<Text>())
                if (t->gameObject()->name == L::kAcceptedLabel) return t->text;
            return std::string("(no line)");
        };
        EXPECT_EQ(line(), c.none);
        for (int i = 0; i < 2; ++i) {
            run.Tap(L::kOpenAction, 2);
            run.Tap(KAdsPopup::kYesAction);
        }
        EXPECT_EQ(line(), c.two);
    }
}

// The time scale around openings: a second opening of an open popup, a scale other than
// 1, and a close that no opening went before all leave the game's time as they found it.
TEST(PopupScenario, TheTimeScaleComesBackAsItWasBeforeTheOpening) {
    struct Case {
        const char* name;
        std::function<void(KitRun&)> script;
        float scaleAfter;
    };
    const std::vector<Case> cases{
        {"opened twice, closed once",
         [](KitRun& r) {
             r.Tap(L::kOpenAction, 0);
             KAdsPopup::Init(3, 1, 1, 1);  // another offer while the first shows
             r.Step();
             EXPECT_EQ(Message(), "Open new element for viewing ads?");
             r.Tap(KAdsPopup::kNoAction);
         },
         1},
        {"opened at half speed",
         [](KitRun& r) {
             Engine::Current().SetTimeScale(0.5f);
             r.Tap(L::kOpenAction, 4);
             EXPECT_EQ(Scale(), 0);
             r.input.Back();
             r.Step(2);
         },
         0.5f},
        {"shown and hidden by something else, never opened",
         [](KitRun& r) {
             Engine::Current().SetTimeScale(0.7f);
             Popup().gameObject()->SetActive(true);
             r.Step();
             Popup().gameObject()->SetActive(false);
             r.Step();
         },
         0.7f},
        {"closed, then opened and closed again",
         [](KitRun& r) {
             r.Tap(L::kOpenAction, 1);
             r.Tap(KAdsPopup::kNoAction);
             Engine::Current().SetTimeScale(0.25f);
             r.Tap(L::kOpenAction, 1);
             r.Tap(KAdsPopup::kNoAction);
         },
         0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitRun run;
        c.script(run);
        EXPECT_FALSE(KAdsPopup::isOpen());
        EXPECT_FLOAT_EQ(Scale(), c.scaleAfter);
    }
}

// Init with no popup in the loaded scenes says so and stops no time.
TEST(PopupScenario, InitWithoutAPopupIsLogged) {
    Engine engine{EngineOptions{1}};
    LogCapture log;
    KAdsPopup::Init(0, 1, 1, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Не могу найти popup с рекламой"));
    EXPECT_FALSE(KAdsPopup::isOpen());
    EXPECT_EQ(engine.clock.timeScale, 1);
}
