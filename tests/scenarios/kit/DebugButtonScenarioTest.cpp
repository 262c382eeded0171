// The hidden debug button of the Game scene, held through the pointer: the doubling of
// the score on a long hold, the store on release, the windows that make it unusable, and
// the release step of its start, which waits for the record to be loaded.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "gameflow/DataSaveCodec.h"
#include "gameflow/PrefsSerializer.h"
#include "gameflow/ProgressManager.h"
#include "platform/engine/Log.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/DebugPanel.h"
#include "support/BoardGame.h"

using boardtest::BoardGame;

namespace {

DataSave Stored(KeyValueStore& store) {
    auto decoded = DataSaveCodec::FromBase64(store.GetString(std::string(ProgressManager::kDefaultDataName), ""));
    EXPECT_TRUE(static_cast<bool>(decoded)) << "no stored record";
    return decoded ? decoded->record : DataSave{};
}

Vector2 ButtonCentre() {
    const DebugPanel* panel = DebugPanel::Inst();
    return RectTransform::ScreenCenter(*panel->hackBtnImage->gameObject());
}

int Frames(double seconds) { return static_cast<int>(seconds * 60 + 0.5); }

}  // namespace

// Held for 3 s of unscaled time, the score doubles once a second of game time: 10 is 40
// after 5.5 s (doublings at about 4 s and 5 s); shorter holds change no score. Every
// release records the best score and stores the record as the windows do: the game on the
// board is still to be continued.
TEST(DebugButtonScenario, AHoldDoublesTheScoreAndTheReleaseStoresIt) {
    struct Case {
        double seconds;
        std::int32_t score;
    };
    for (const Case& c : std::vector<Case>{{2.9, 10}, {4.5, 20}, {5.5, 40}}) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s held");
        MemoryStore store;
        BoardGame g(7, &store);
        g.Step(Frames(1.1));  // the button has become usable
        ASSERT_TRUE(DebugPanel::Inst()->isCanHack().Value());
        ASSERT_TRUE(DebugPanel::Inst()->hackBtnImage->enabled());
        g.ds().score = 10;
        g.ds().bestScore = 3;
        LogCapture log;
        g.input.PointerDown(ButtonCentre());
        g.Step(Frames(c.seconds));
        EXPECT_EQ(g.ds().score, c.score);
        g.input.PointerUp(ButtonCentre());
        g.Step();
        EXPECT_TRUE(log.Contains(LogLevel::Info, DebugPanel::kSaveLog));
        const DataSave stored = Stored(store);
        EXPECT_EQ(stored.score, c.score);
        EXPECT_EQ(stored.bestScore, c.score);
        EXPECT_TRUE(stored.isContinueGame) << "a store of the debug aid never drops the game on the board";
        g.Step(Frames(2));
        EXPECT_EQ(g.ds().score, c.score) << "nothing doubles after the release";
    }
}

// While a window's content shows, the button's image is off (within a second of game
// time): a press there reaches nothing and doubles nothing.
TEST(DebugButtonScenario, AShownWindowMakesTheButtonUnusable) {
    BoardGame g;
    g.Step(Frames(1.1));
    DebugPanel& panel = *DebugPanel::Inst();
    ASSERT_FALSE(panel.triggerList.empty());
    GameObject* trigger = panel.triggerList.front().Get();
    ASSERT_NE(trigger, nullptr);
    trigger->SetActive(true);
    g.Step(Frames(1.1));
    EXPECT_FALSE(panel.isCanHack().Value());
    EXPECT_FALSE(panel.hackBtnImage->enabled());
    // The image takes no press now; whatever lies below does (the press is not the button's).
    g.ds().score = 10;
    g.input.PointerDown(ButtonCentre());
    g.Step(Frames(5.5));
    g.input.PointerUp(ButtonCentre());
    g.Step();
    EXPECT_FALSE(panel.isPushed().Value());
    EXPECT_EQ(g.ds().score, 10);
    trigger->SetActive(false);
    g.Step(Frames(1.1));
    EXPECT_TRUE(panel.isCanHack().Value());
    EXPECT_TRUE(panel.hackBtnImage->enabled());
}

// The doubling is a shift in 32 bits: it wraps.
TEST(DebugButtonScenario, TheDoublingWrapsIn32Bits) {
    struct Case {
        std::int32_t in, out;
    };
    for (const Case& c : std::vector<Case>{{10, 20},
                                           {-3, -6},
                                           {1 << 30, INT32_MIN},
                                           {INT32_MAX, -2},
                                           {INT32_MIN, 0},
                                           {-1, -2},
                                           {0x60000000, static_cast<std::int32_t>(0xC0000000u)}})
        EXPECT_EQ(DebugPanel::Doubled(c.in), c.out) << c.in;
}

// A debug panel that starts before the record is loaded waits for the load: it never
// records or stores the blank record, and once the player's record is in, it stores that
// one, still to be continued.
TEST(DebugButtonScenario, TheStartStoresOnlyTheLoadedRecord) {
    MemoryStore store;
    Engine engine{EngineOptions{1}};
    Host::Get().store = &store;
    DataSave player;
    player.score = 77;
    player.bestScore = 5;
    player.isContinueGame = true;
    PrefsSerializer::Save(store, ProgressManager::kDefaultDataName, player);

    LogCapture log;
    GameObject::Create("Debug")->AddComponent<DebugPanel>();
    auto* progress = GameObject::Create("Progress")->AddComponent<ProgressManager>();
    engine.Step(1.0 / 60);  // the panel's start: no record yet
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "nothing tried to store a record that was never loaded";
    EXPECT_FALSE(log.Contains(LogLevel::Info, DebugPanel::kSaveLog));
    EXPECT_TRUE(Stored(store).isContinueGame);

    progress->Init();
    engine.Step(1.0 / 60);
    EXPECT_TRUE(log.Contains(LogLevel::Info, DebugPanel::kSaveLog));
    const DataSave stored = Stored(store);
    EXPECT_EQ(stored.score, 77);
    EXPECT_EQ(stored.bestScore, 77);
    EXPECT_TRUE(stored.isContinueGame) << "the next start resumes the player's game";
    engine.Step(1.0 / 60);
    log.Clear();
    engine.Step(1.0 / 60);
    EXPECT_FALSE(log.Contains(LogLevel::Info, DebugPanel::kSaveLog)) << "once";
}
