// Subscriptions handed to a component's lifetimes, stepped on a real engine.
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Engine.h"
#include "platform/rx/Frame.h"
#include "platform/rx/Subject.h"

using rx::Subject;

namespace {

constexpr double kDelta = 1.0 / 60;

// Counts a stream's values for its lifetime, or until disabled (re-subscribing on each
// enabling); optionally destroys another object from its Update.
class Listener : public Component {
public:
    Subject<int>* stream = nullptr;
    bool untilDisabled = false;
    int heard = 0;

protected:
    void Awake() override {
        if (!untilDisabled) stream->Subscribe([this](int) { ++heard; }).AddTo(this);
    }
    void OnEnable() override {
        if (untilDisabled) stream->Subscribe([this](int) { ++heard; }).AddUntilDisabled(this);
    }
};

// Runs its actions in Update and LateUpdate of every frame.
class Driver : public Component {
public:
    std::function<void()> onUpdate, onLateUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

}  // namespace

TEST(Lifetime, ALinkTiedToAComponentEndsWithItsDeferredDestruction) {
    Engine engine;
    Subject<int> stream;
    GameObject* obj = GameObject::Create("listener");
    Ref<Listener> ref;
    {
        Engine::BuildScope scope;  // Awake runs once the fields are set, as in a scene build
        auto* listener = obj->AddComponent<Listener>();
        listener->stream = &stream;
        ref = listener;
    }
    bool destroyNow = false;
    auto* driver = GameObject::Create("driver")->AddComponent<Driver>();
    driver->onUpdate = [&] {
        if (destroyNow) Destroy(obj);
    };
    driver->onLateUpdate = [&] { stream.OnNext(1); };

    engine.Step(kDelta);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->heard, 1);

    destroyNow = true;
    int heardAfterDestroyCall = -1;
    // Destroy is deferred past the late updates: this frame's late publication still arrives.
    driver->onLateUpdate = [&] {
        stream.OnNext(1);
        if (ref) heardAfterDestroyCall = ref->heard;
    };
    engine.Step(kDelta);
    EXPECT_EQ(heardAfterDestroyCall, 2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(stream.ObserverCount(), 0u);
}

TEST(Lifetime, AnUntilDisabledLinkEndsOnDeactivationAndComesBackWithTheNextEnabling) {
    Engine engine;
    Subject<int> stream;
    GameObject* obj = GameObject::Create("listener");
    Listener* listener;
    {
        Engine::BuildScope scope;
        listener = obj->AddComponent<Listener>();
        listener->stream = &stream;
        listener->untilDisabled = true;
    }
    stream.OnNext(1);
    EXPECT_EQ(listener->heard, 1);

    obj->SetActive(false);
    stream.OnNext(2);
    EXPECT_EQ(listener->heard, 1);
    EXPECT_EQ(stream.ObserverCount(), 0u);

    obj->SetActive(true);
    stream.OnNext(3);
    EXPECT_EQ(listener->heard, 2);
    EXPECT_EQ(stream.ObserverCount(), 1u);
}

TEST(Lifetime, HandingALinkToAComponentThatIsNotRunningEndsItAtOnce) {
    Engine engine;
    Subject<int> stream;
    GameObject* obj = GameObject::Create("off");
    auto* c = obj->AddComponent<Driver>();
    obj->SetActive(false);
    int heard = 0;
    stream.Subscribe([&](int) { ++heard; }).AddUntilDisabled(c);
    stream.OnNext(1);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(stream.ObserverCount(), 0u);
}

TEST(Lifetime, TakeUntilDisableCompletesWhenTheComponentIsDisabled) {
    Engine engine;
    GameObject* obj = GameObject::Create("owner");
    auto* owner = obj->AddComponent<Driver>();
    int ticks = 0, completions = 0;
    rx::Subscription sub =
        rx::EveryUpdate().TakeUntilDisable(owner).Subscribe([&](rx::Unit) { ++ticks; }, [&] { ++completions; });
    engine.Step(kDelta);
    engine.Step(kDelta);
    EXPECT_EQ(ticks, 2);
    owner->SetEnabled(false);
    EXPECT_EQ(completions, 1);
    engine.Step(kDelta);
    owner->SetEnabled(true);  // stopped for good
    engine.Step(kDelta);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(completions, 1);

    // Not enabled at subscription: over at once.
    owner->SetEnabled(false);
    int late = 0;
    rx::Subscription other =
        rx::EveryUpdate().TakeUntilDisable(owner).Subscribe([&](rx::Unit) { ++late; }, [&] { ++completions; });
    engine.Step(kDelta);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(completions, 2);
}

TEST(Lifetime, LinksOutlivingTheEngineRunAreInert) {
    rx::Subscription tick;
    int ticks = 0;
    {
        Engine engine;
        tick = rx::EveryUpdate().Subscribe([&](rx::Unit) { ++ticks; });
        engine.Step(kDelta);
    }
    tick.Dispose();  // its stream went with the engine
    Engine next;
    next.Step(kDelta);
    EXPECT_EQ(ticks, 1);
}
