// The game's message records on the bus, and the timer shortcuts.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "gameflow/Rx.h"
#include "platform/engine/Engine.h"
#include "platform/rx/MessageBus.h"

using rx::MessageBus;
using rx::Subscription;

namespace {

constexpr double kDelta = 0.1;

// Counts the messages of one id for its lifetime, as the game's receivers do.
class Receiver : public Component {
public:
    // Awake reads both fields once, so they must be set before it runs.
    int32_t wanted = 0;
    int* heard = nullptr;  // the test's counter: it outlives this component

protected:
    void Awake() override {
        // The handlers capture copies, not the component, so they use nothing of it when a message
        // arrives. AddTo ends the subscription with the component.
        int* counter = heard;
        int32_t id = wanted;
        MessageBus::Default()
            .Receive<MsgBase>()
            .Where([id](const MsgBase& m) { return m.id == id; })
            .Subscribe([counter](const MsgBase&) { ++*counter; })
            .AddTo(this);
    }
};

// A component without behaviour, used as a message sender or as the owner of a timer.
class Plain : public Component {};

Receiver* MakeReceiver(int32_t id, int* counter) {
    // The scope holds Awake back until the function returns. Without it, AddComponent would wake
    // the receiver with id 0 and a null counter.
    Engine::BuildScope scope;
    auto* r = GameObject::Create("receiver")->AddComponent<Receiver>();
    r->wanted = id;
    r->heard = counter;
    return r;
}

}  // namespace

TEST(KShareData, IdsKeepTheirValuesAndNeverShareOne) {
    struct Case {
        int32_t id;
        int32_t value;
    };
    const Case cases[] = {
        {KShareData::MSG_LOSE_GAME, 1001},
        {KShareData::MSG_RESTART_GAME, 1002},
        {KShareData::MSG_SET_COLOR, 9001},
        {KShareData::MSG_SHOW_RATE_US, 9002},
        {KShareData::MSG_ACCEPT_LICENCE, 9003},
        {KShareData::MSG_FADE_SCREEN_SHOW, 9101},
        {KShareData::MSG_SAVE_GAME, 9201},
        {KShareData::MSG_LOSE_SHOW_RESULT, 9301},
        {KShareData::MSG_CONTINUE_GAME_FOR_ADS, 9401},
        {KShareData::MSG_TUTORIAL_ADD_FIGURE, 9501},
    };
    std::set<int32_t> seen;
    for (const Case& c : cases) {
        EXPECT_EQ(c.id, c.value);
        // Insertion reports false for an id already in the set, which exposes two names sharing
        // one number.
        EXPECT_TRUE(seen.insert(c.id).second) << c.id;
    }
}

TEST(MsgBase, CreateMatchesTheConstructorAndTheSenderIsAWeakHandle) {
    Engine engine;
    GameObject* obj = GameObject::Create("board");
    auto* sender = obj->AddComponent<Plain>();
    MsgBase made(sender, KShareData::MSG_LOSE_GAME, true);
    MsgBase created = MsgBase::Create(sender, KShareData::MSG_LOSE_GAME, true);
    EXPECT_EQ(created.id, made.id);
    EXPECT_EQ(created.data, made.data);
    // The handle compares equal to the live sender but does not keep it alive: once the object is
    // destroyed, it reads as empty.
    EXPECT_TRUE(created.sender == sender);

    Destroy(obj);
    engine.Step(kDelta);
    EXPECT_FALSE(created.sender);
}

TEST(MsgBase, PayloadReadsAsItsOwnTypeOnly) {
    MsgBase save = MsgBase::Create(nullptr, KShareData::MSG_SAVE_GAME, false);
    MsgBase licence = MsgBase::Create(nullptr, KShareData::MSG_ACCEPT_LICENCE, 1);
    MsgBase empty = MsgBase::Create(nullptr, KShareData::MSG_SET_COLOR, {});
    // The result is an optional, and an empty one does not equal false, so this also proves that a
    // value is present.
    EXPECT_EQ(save.BoolData(), false);
    EXPECT_EQ(save.IntData(), std::nullopt);
    EXPECT_EQ(licence.IntData(), 1);
    // Nothing is converted between types: an int payload of 1 does not read as true, nor a false
    // payload as 0.
    EXPECT_EQ(licence.BoolData(), std::nullopt);
    EXPECT_EQ(empty.BoolData(), std::nullopt);
    EXPECT_EQ(empty.IntData(), std::nullopt);
}

TEST(GameMessages, ReceiversKeepTheirIdAndAReactionIsDoneBeforeThePostReturns) {
    Engine engine;
    int lose = 0, save = 0;
    // The bus keeps nothing for later subscribers, so this message must not show up in the count
    // of 1 below.
    MessageBus::Default().Publish(MsgBase::Create(nullptr, KShareData::MSG_LOSE_GAME, true));  // nobody yet
    MakeReceiver(KShareData::MSG_LOSE_GAME, &lose);
    MakeReceiver(KShareData::MSG_SAVE_GAME, &save);
    auto post = [](int32_t id) { MessageBus::Default().Publish(MsgBase::Create(nullptr, id, true)); };

    post(KShareData::MSG_LOSE_GAME);
    // No engine step comes between the post and this check, so the receiver must have run inside
    // Publish.
    EXPECT_EQ(lose, 1);
    for (int32_t unhandled : {KShareData::MSG_SET_COLOR, KShareData::MSG_SHOW_RATE_US, KShareData::MSG_ACCEPT_LICENCE,
                              KShareData::MSG_FADE_SCREEN_SHOW})
        post(unhandled);
    post(KShareData::MSG_SAVE_GAME);
    EXPECT_EQ(lose, 1);
    EXPECT_EQ(save, 1);
}

TEST(GameMessages, TheBusOutlivesASceneChangeButTheSceneReceiversDoNot) {
    Engine engine;
    int heard = 0;
    engine.RegisterScene("Game", [&] { MakeReceiver(KShareData::MSG_RESTART_GAME, &heard); });
    engine.RegisterScene("Start", [] {});
    engine.LoadScene("Game");
    auto post = [] { MessageBus::Default().Publish(MsgBase::Create(nullptr, KShareData::MSG_RESTART_GAME, true)); };
    post();
    engine.LoadScene("Start");
    // The receiver went with its scene, so this post is heard by nobody and the count stays at 1.
    post();
    EXPECT_EQ(heard, 1);
    engine.LoadScene("Game");
    post();
    // Only the new scene's receiver adds to the count; had the old one survived, it would be 3.
    EXPECT_EQ(heard, 2);
}

TEST(RxShortcuts, TimerFiresOnceOnGameTimeThenCompletes) {
    Engine engine;
    std::vector<uint64_t> frames;
    int completions = 0;
    Subscription t =
        Rx::Timer(0.3).Subscribe([&](rx::Unit) { frames.push_back(engine.clock.frameCount); }, [&] { ++completions; });
    engine.SetTimeScale(0);
    engine.Step(kDelta);  // game time stands still
    engine.SetTimeScale(1);
    for (int i = 0; i < 5; ++i) engine.Step(kDelta);
    // Frame 1 passes at time scale 0 and adds no game time. Frames 2, 3 and 4 add 0.1 s each, so
    // the 0.3 s timer fires on frame 4 and not in the two frames after it.
    EXPECT_EQ(frames, std::vector<uint64_t>({4}));
    EXPECT_EQ(completions, 1);
}

TEST(RxShortcuts, TimerBoundToAComponentEndsWithoutAValueWhenItIsDisabledFirst) {
    Engine engine;
    auto* mb = GameObject::Create("owner")->AddComponent<Plain>();
    int fired = 0, completions = 0;
    Subscription kept = Rx::Timer(0.2, mb).Subscribe([&](rx::Unit) { ++fired; }, [&] { ++completions; });
    engine.Step(kDelta);
    mb->gameObject()->SetActive(false);
    // Disabling the owner halfway through completes the timer at once, without waiting for a step.
    EXPECT_EQ(completions, 1);
    // Enabling the owner again must not revive the ended timer, though the steps that follow run
    // past its due time.
    mb->gameObject()->SetActive(true);
    for (int i = 0; i < 3; ++i) engine.Step(kDelta);
    EXPECT_EQ(fired, 0);

    // A new timer on the same owner works normally. Its completion is the second, after the one
    // brought about by disabling.
    Subscription fires = Rx::Timer(0.2, mb).Subscribe([&](rx::Unit) { ++fired; }, [&] { ++completions; });
    for (int i = 0; i < 3; ++i) engine.Step(kDelta);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(completions, 2);
}

TEST(RxShortcuts, ATimerBoundToAComponentThatIsNotEnabledRunsUntilThatComponentIsDisabled) {
    // The timer is due 1 s (10 frames) after it starts; `during` acts on the owner at
    // frame 2 of its run, `later` at frame 4.
    using Act = std::function<void(Plain&)>;
    const Act none = [](Plain&) {};
    const Act activate = [](Plain& p) { p.gameObject()->SetActive(true); };
    const Act deactivate = [](Plain& p) { p.gameObject()->SetActive(false); };
    const Act enable = [](Plain& p) { p.SetEnabled(true); };
    const Act destroy = [](Plain& p) { Destroy(p.gameObject()); };
    struct Case {
        const char* what;
        bool activeAtStart, enabledAtStart;
        Act during, later;
        int fired;
    };
    // An owner that starts out inactive or disabled does not end the timer by itself. What ends it
    // early is losing an enabled state, even one gained during the run, or being destroyed.
    const std::vector<Case> cases = {
        {"an inactive owner that stays so", false, true, none, none, 1},
        {"a disabled owner that stays so", true, false, none, none, 1},
        {"an inactive owner activated meanwhile", false, true, activate, none, 1},
        {"a disabled owner enabled meanwhile", true, false, enable, none, 1},
        {"an inactive owner activated, then deactivated before the timer is due", false, true, activate, deactivate, 0},
        {"an inactive owner destroyed before the timer is due", false, true, destroy, none, 0},
        {"an enabled owner deactivated before the timer is due", true, true, deactivate, none, 0},
        {"an enabled owner that stays so", true, true, none, none, 1},
    };
    for (const Case& c : cases) {
        Engine engine;
        GameObject* obj = GameObject::Create("owner");
        auto* mb = obj->AddComponent<Plain>();
        // Some cases destroy the owner, so the check after the loop needs a handle that turns
        // empty with it.
        const Ref<GameObject> owner(obj);
        mb->SetEnabled(c.enabledAtStart);
        obj->SetActive(c.activeAtStart);
        engine.Step(kDelta);
        int fired = 0, completions = 0;
        Subscription t = Rx::Timer(1.0, mb).Subscribe([&](rx::Unit) { ++fired; }, [&] { ++completions; });
        EXPECT_EQ(completions, 0) << c.what << ": not at once";
        // Fourteen frames go past the due time at frame 10, so a second value or completion would
        // show. Acts run before their frame's step, so the one at frame 2 comes with 0.1 s
        // elapsed.
        for (int frame = 1; frame <= 14; ++frame) {
            if (frame == 2) c.during(*mb);
            if (frame == 4) c.later(*mb);
            engine.Step(kDelta);
        }
        EXPECT_EQ(fired, c.fired) << c.what;
        // The timer completes exactly once in every case, whether it fired or was cut short.
        EXPECT_EQ(completions, 1) << c.what;
        if (GameObject* o = owner.Get()) o->SetActive(false);  // after the end: nothing more
        EXPECT_EQ(completions, 1) << c.what;
    }
}

TEST(RxShortcuts, IntervalTicksEveryPeriodWithoutEnd) {
    Engine engine;
    int ticks = 0;
    Subscription i = Rx::Interval(0.2).Subscribe([&](rx::Unit) { ++ticks; });
    for (int f = 0; f < 20; ++f) engine.Step(kDelta);
    // Twenty steps of 0.1 s make 2 s, which holds ten periods of 0.2 s.
    EXPECT_EQ(ticks, 10);
}
