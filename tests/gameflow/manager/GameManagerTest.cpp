// The game manager in a scene that lacks the parts it drives: each missing part is named
// once in the log and its step is skipped, through the start, losses and restarts.
#include <gtest/gtest.h>

#include <string>

#include "gameflow/GameManager.h"
#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "gameflow/ProgressManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/rx/MessageBus.h"
#include "uikit/KFadeScreen.h"

namespace {
constexpr double kDt = 1.0 / 60;

// Only warnings count, so a part named in a line of another level does not raise the number.
std::size_t Lines(const LogCapture& log, const std::string& part) {
    std::size_t n = 0;
    for (const LogEntry& e : log.Entries()) n += e.level == LogLevel::Warning && e.text.find(part) != std::string::npos;
    return n;
}

TEST(GameManagerParts, AMissingPartIsLoggedOnceAndItsStepsAreSkipped) {
    // The capture starts before the manager is added, because the start sequence already logs
    // missing parts.
    LogCapture log;
    Engine engine(EngineOptions{3});
    GameObject* obj = GameObject::Create("GameManager");
    // The progress record has to be on the object first, since adding GameManager runs the start
    // sequence that counts the launch.
    auto* progress = obj->AddComponent<ProgressManager>();
    auto* gm = obj->AddComponent<GameManager>();  // wakes here: the start sequence runs
    engine.Step(kDt);
    EXPECT_EQ(progress->ds.countLaunch, 1) << "the record was made";

    for (int i = 0; i < 3; ++i) gm->FakeLoseTest();
    for (int round = 0; round < 2; ++round) {
        rx::MessageBus::Default().Publish(MsgBase::Create(nullptr, KShareData::MSG_RESTART_GAME, true));
        // A hundred frames last about 1.67 s, long enough for the screen to be covered and the
        // record reset. A second restart sent sooner would be ignored as still waiting.
        for (int f = 0; f < 100; ++f) engine.Step(kDt);
    }
    rx::MessageBus::Default().Publish(MsgBase::Create(nullptr, KShareData::MSG_CONTINUE_GAME_FOR_ADS, true));

    // One launch at the start plus two restarts gives 3; the fake losses add none.
    EXPECT_EQ(progress->ds.countLaunch, 3) << "each restart still resets the record";
    EXPECT_FALSE(progress->ds.isCanContinueScreen) << "a granted continue is recorded without a board";
    // The start, three losses, two restarts and the continue may need a part many times, yet each
    // may be named only once.
    for (const char* part : {"the board grid", "the board controller", "the boost controller", "the result window"})
        EXPECT_EQ(Lines(log, part), 1u) << part;
    EXPECT_FALSE(gm->RestartWaiting());
}

TEST(GameManagerParts, ASecondRestartBeforeTheCoverIsIgnored) {
    LogCapture log;
    Engine engine(EngineOptions{3});
    GameObject* obj = GameObject::Create("GameManager");
    auto* progress = obj->AddComponent<ProgressManager>();
    auto* gm = obj->AddComponent<GameManager>();
    engine.Step(kDt);

    // The call only asks for the cover; the record is reset once the screen is covered, and until
    // then the restart counts as waiting.
    gm->RestartGame();
    EXPECT_TRUE(gm->RestartWaiting());
    engine.Step(0.3);
    gm->RestartGame();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "already waits"));
    engine.Step(0.3);
    EXPECT_EQ(progress->ds.countLaunch, 1) << "0.6 s: not covered yet";
    // This brings the total to 0.8 s, past the cover, and one more frame lets the reset run. The
    // count rises by one for two calls.
    engine.Step(0.2);
    engine.Step(kDt);
    EXPECT_TRUE(KFadeScreen::isShow().Value());
    EXPECT_EQ(progress->ds.countLaunch, 2);
    EXPECT_FALSE(gm->RestartWaiting());
}

TEST(GameManagerParts, ARestartWhoseCoverWasCalledOffLetsTheNextOneThrough) {
    LogCapture log;
    Engine engine(EngineOptions{3});
    GameObject* obj = GameObject::Create("GameManager");
    auto* progress = obj->AddComponent<ProgressManager>();
    auto* gm = obj->AddComponent<GameManager>();
    engine.Step(kDt);

    gm->RestartGame();
    engine.Step(0.2);
    KFadeScreen::Hide();  // someone uncovers before the cover was reached
    // Two seconds is well beyond the usual cover time, so an unchanged count means the reset was
    // dropped, not just delayed.
    for (int f = 0; f < 120; ++f) engine.Step(kDt);
    EXPECT_EQ(progress->ds.countLaunch, 1) << "never covered, never reset";

    // The first restart still looks pending, but its cover will not come. This call has to notice
    // that and start its own, or restarts would stay blocked.
    gm->RestartGame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "called off"));
    for (int f = 0; f < 50; ++f) engine.Step(kDt);
    EXPECT_EQ(progress->ds.countLaunch, 2) << "the new restart runs, and only it";
    // Two more seconds would reveal a late reset from the abandoned restart as a count of 3.
    for (int f = 0; f < 120; ++f) engine.Step(kDt);
    EXPECT_EQ(progress->ds.countLaunch, 2);
    EXPECT_FALSE(gm->RestartWaiting());
}
}  // namespace
