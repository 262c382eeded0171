/*
 * Checks the game's configuration: which account record is picked, what values new settings hold,
 * and how Setting and GameManager are found through Inst(). The account and settings tests work on
 * plain objects. The others create an Engine first, since their components live in its scenes, and
 * register scenes as functions that build their objects when loaded. Loading a second scene then
 * shows what survives: the first Setting moves to the persistent scene and keeps its values, while
 * GameManager is replaced with its scene.
 */
#include <gtest/gtest.h>

#include "gameflow/AccountBase.h"
#include "gameflow/GameManager.h"
#include "gameflow/Setting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"

namespace {
constexpr double kDt = 1.0 / 60;

TEST(AccountBase, GetAccountsPicksTheBrandedEntry) {
    AccountBase ab;
    EXPECT_EQ(ab.GetAccounts().value.at(1), "Kestrune");
    // The lookup goes by accountName at the time of the call, so changing it on the same object
    // selects another record.
    ab.accountName = AccountName::BRK;
    LogCapture logs;
    const AccountBase::Accounts brk = ab.GetAccounts();
    EXPECT_EQ(brk.code, AccountName::BRK);
    EXPECT_EQ(brk.value.at(1), " Brennick") << "the store search keeps the leading blank";
    EXPECT_EQ(brk.value.at(2), "#brk");
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
}

TEST(AccountBase, EveryShippedAccountHasAPolicyPageUnderTheGamesHome) {
    const AccountBase ab;
    ASSERT_EQ(ab.accounts.size(), 2u);
    for (const auto& a : ab.accounts) {
        ASSERT_EQ(a.value.size(), 5u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(a.value[4].rfind(std::string(AccountBase::kWebHome) + "/", 0), 0u) << a.value[4];
        EXPECT_EQ(a.value[3], a.value[4]);
        // The first value needs at least two characters; with fewer, the subtraction wraps round
        // and substr throws.
        EXPECT_EQ(a.value[0].substr(a.value[0].size() - 2), ".*");
    }
    EXPECT_NE(ab.accounts[0].value[4], ab.accounts[1].value[4]);
}

TEST(AccountBase, UnknownAccountLogsAndFallsBackToTheFirstEntry) {
    AccountBase ab;
    // Neither entry has the code asked for, and both share one code, so only position can decide
    // the fallback.
    ab.accounts = {AccountBase::Accounts(AccountName::BRK, {"p", "first"}),
                   AccountBase::Accounts(AccountName::BRK, {"p", "second"})};
    ab.accountName = AccountName::Kestrune;
    LogCapture logs;
    EXPECT_EQ(ab.GetAccounts().value.at(1), "first");
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Не заданн аккаунт"));

    // With no first entry to fall back on, the lookup logs its error again, which makes two in
    // all.
    ab.accounts.clear();
    const auto none = ab.GetAccounts();
    EXPECT_TRUE(none.value.empty()) << "an empty list gives an empty record, not a crash";
    EXPECT_EQ(logs.Count(LogLevel::Error), 2u);
}

TEST(SettingsBase, NewAssetValuesAndTestMarker) {
    SettingsBase s;
    EXPECT_FALSE(s.isTestMode);
    EXPECT_FLOAT_EQ(s.timeA, 0.3f);
    EXPECT_EQ(s.coinForAds, 50);
    EXPECT_FLOAT_EQ(s.chanceCoinInBlock, 0.01f);
    EXPECT_EQ(s.costBoost1, 5);
    EXPECT_EQ(s.maxNumberBlock, 5);
    EXPECT_NE(s.selectedColor, s.defaultColor);
    // IsTest returns a marker colour, not a flag: green with test mode off, red with it on.
    EXPECT_EQ(s.IsTest(), Color(0.2f, 1, 0.2f, 1));
    s.isTestMode = true;
    EXPECT_EQ(s.IsTest(), Color(1, 0.2f, 0.2f, 1));
}

TEST(Setting, FirstCopySurvivesAndALaterCopyRemovesItself) {
    Engine engine{EngineOptions{1}};
    engine.RegisterScene("Start", [] {
        auto* s = GameObject::Create("Setting")->AddComponent<Setting>();
        // These values differ from the defaults (0.7 against 0.3), so the checks at the end can
        // tell the first copy from a new one.
        s->settings->timeA = 0.7f;
        s->ab->accountName = AccountName::BRK;
    });
    engine.RegisterScene("Game", [] {
        // The game scene brings its own copy, with the new-asset values, under a parent.
        GameObject* root = GameObject::Create("Root");
        GameObject::Create("Setting", root)->AddComponent<Setting>();
    });
    engine.LoadScene("Start");
    Setting* first = Setting::Inst();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->GetScene(), engine.PersistentScene());

    engine.LoadScene("Game");
    // The step gives the newcomer's removal time to finish before instances are counted.
    engine.Step(kDt);
    EXPECT_EQ(Setting::Inst(), first);
    EXPECT_EQ(engine.FindAll<Setting>().size(), 1u) << "the newcomer has gone";
    // Only the duplicate's own object goes; its parent Root stays, now without children.
    EXPECT_EQ(engine.ActiveScene()->Root(0)->ChildCount(), 0u);
    EXPECT_FLOAT_EQ(Setting::Inst()->settings->timeA, 0.7f);
    EXPECT_EQ(Setting::Inst()->ab->GetAccounts().value.at(1), " Brennick");
}

TEST(Setting, InstFindsAnInactiveOneAndSkipsTemplates) {
    Engine engine{EngineOptions{1}};
    Prefab prefab("SettingTemplate", [](GameObject& root) { root.AddComponent<Setting>(); });
    // Asking for the template makes sure it exists, so the empty result below comes from skipping
    // it.
    ASSERT_NE(prefab.Template(), nullptr);
    EXPECT_EQ(Setting::Inst(), nullptr) << "a template is not an instance";

    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    auto* s = holder->AddComponent<Setting>();
    EXPECT_EQ(Setting::Inst(), s);
}

TEST(GameManager, InstIsNoneUntilItsSceneIsLoaded) {
    Engine engine{EngineOptions{1}};
    engine.RegisterScene("Game", [] {
        auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->isFreeFigure = true;
    });
    EXPECT_EQ(GameManager::Inst(), nullptr);
    engine.LoadScene("Game");
    Ref<GameManager> gm = GameManager::Inst();
    ASSERT_TRUE(gm);
    EXPECT_TRUE(gm->isFreeFigure);

    // The reload destroys the first manager, so the handle turns empty and Inst() has to find the
    // new one instead of returning what it found before.
    engine.LoadScene("Game");  // a fresh copy of the scene: the cached one has gone
    EXPECT_FALSE(gm);
    GameManager* again = GameManager::Inst();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isFreeFigure);
}

TEST(GameManager, FlagsAreObservable) {
    Engine engine{EngineOptions{1}};
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    std::vector<bool> seen;
    // Subscribing delivers the current value, true, at once. Of the three sets below, the repeated
    // false is not reported, which leaves true, false, true.
    gm->isGameOn.Subscribe([&](const bool& v) { seen.push_back(v); }).AddTo(gm);
    gm->isGameOn.SetValue(false);
    gm->isGameOn.SetValue(false);
    gm->isGameOn.SetValue(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}
}  // namespace
