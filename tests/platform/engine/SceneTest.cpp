/*
 * Drives the engine through scene loads, object lookups, copying and per-run state, and checks
 * what each does to live objects. Each test builds its own Engine, registers or creates content,
 * then calls Step to run a frame. Recorder components write their life-cycle calls to a shared
 * Journal, and Take hands over the lines gathered since the last call, so the expected lists show
 * exact order. GameObject::Create gets no engine argument, so an Engine must exist before the
 * first object is made.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "Recorder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"

namespace {
// Written with 1.0 because 1 / 60 in integers would be 0.
constexpr double kDt = 1.0 / 60;

class Marker : public Component {
public:
    int value = 0;
    // Copies through the implicit copy constructor, so value travels with the clone; a field added
    // here is copied too if its type can be.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Marker>(*this); }
};

TEST(Scenes, LoadingUnloadsAllButTheSurvivors) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine engine{EngineOptions{1}};
    engine.RegisterScene("One", [&] {
        GameObject::Create("Keep")->AddComponent<Recorder>(&j, "keep");
        GameObject::Create("Gone")->AddComponent<Recorder>(&j, "gone");
    });
    engine.RegisterScene("Two", [&] { GameObject::Create("New")->AddComponent<Recorder>(&j, "new"); });
    engine.LoadScene("One");
    engine.DontDestroyOnLoad(engine.ActiveScene()->Root(0));
    engine.Step(kDt);
    j.Take();

    engine.LoadScene("Two");
    EXPECT_EQ(j.Take(), (Lines{"gone.OnDisable", "gone.OnDestroy", "new.Awake", "new.OnEnable"}));
    EXPECT_EQ(engine.ActiveScene()->Name(), "Two");
    engine.Step(kDt);
    // keep had its Start in the first frame and gets no second one; new gets its Start now, ahead
    // of its first Update. The Updates of both objects come before either LateUpdate.
    EXPECT_EQ(j.Take(), (Lines{"new.Start", "keep.Update", "new.Update", "keep.LateUpdate", "new.LateUpdate"}));
    EXPECT_EQ(engine.FindAll<Recorder>().size(), 2u);
}

TEST(Scenes, LoadRequestedDuringAFrameHappensAfterTheLateUpdates) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine engine{EngineOptions{1}};
    engine.RegisterScene("One", [&] {
        auto* r = GameObject::Create("Old")->AddComponent<Recorder>(&j, "old");
        // The load is asked for inside Update, yet old still gets its LateUpdate and is torn down
        // only afterwards; an immediate load would destroy the component while its own callback
        // runs.
        r->onUpdate = [&](Recorder&) { engine.LoadScene("Two"); };
    });
    engine.RegisterScene("Two", [&] { GameObject::Create("New")->AddComponent<Recorder>(&j, "new"); });
    engine.LoadScene("One");
    engine.Step(kDt);
    EXPECT_EQ(j.Take(),
              (Lines{"old.Awake", "old.OnEnable", "old.Start", "old.Update", "old.LateUpdate", "old.OnDisable",
                     "old.OnDestroy", "new.Awake", "new.OnEnable"}));
}

TEST(Scenes, UnknownSceneIsLoggedAndNothingChanges) {
    Engine engine{EngineOptions{1}};
    LogCapture logs;
    GameObject::Create("Stay");
    engine.LoadScene("Nowhere");
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Nowhere"));
    EXPECT_EQ(engine.ActiveScene()->RootCount(), 1u);
}

TEST(Scenes, BackgroundLoadReportsProgressAndWaitsForActivation) {
    Engine engine{EngineOptions{1, 4}};
    bool built = false;
    engine.RegisterScene("Game", [&] { built = true; });
    auto load = engine.LoadSceneAsync("Game");
    // Set before the first Step, so the load cannot activate by itself when it reaches its waiting
    // point.
    load->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        engine.Step(kDt);
        progress.push_back(load->progress);
    }
    // Progress climbs by 0.9 / 4 = 0.225 a frame for four frames, then holds at 0.9 until
    // activation is allowed. The tolerance absorbs float rounding.
    EXPECT_THAT(
        progress,
        ::testing::Pointwise(::testing::FloatNear(1e-6f), std::vector<float>{0.225f, 0.45f, 0.675f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(built);
    EXPECT_FALSE(load->isDone);
    load->allowSceneActivation = true;
    engine.Step(kDt);
    EXPECT_TRUE(built);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(load->progress, 1.0f);
}

TEST(Lookups, FirstActiveAndAllLoadedSkipTemplates) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine engine{EngineOptions{1}};
    Prefab prefab("Item", [&](GameObject& root) {
        root.AddComponent<Marker>()->value = 7;
        root.AddComponent<Recorder>(&j, "item");
    });
    GameObject* tmpl = prefab.Template();
    EXPECT_TRUE(tmpl->IsTemplate());
    EXPECT_EQ(tmpl->GetComponent<Marker>()->value, 7);
    EXPECT_TRUE(j.Take().empty()) << "templates never get life-cycle calls";
    EXPECT_EQ(engine.FindFirstActive<Marker>(), nullptr);
    EXPECT_TRUE(engine.FindAll<Marker>().empty());

    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Marker>()->value = 1;
    hidden->SetActive(false);
    EXPECT_EQ(engine.FindFirstActive<Marker>(), nullptr);
    ASSERT_EQ(engine.FindAll<Marker>().size(), 1u) << "inactive objects of a scene are found";

    GameObject* copy = Instantiate(prefab, nullptr);
    EXPECT_EQ(j.Take(), (Lines{"item.Awake", "item.OnEnable"}));
    EXPECT_FALSE(copy->IsTemplate());
    // hidden is inactive and the template is skipped, which leaves the copy's Marker as the only
    // candidate; FindAll counts hidden and the copy, which makes 2.
    EXPECT_EQ(engine.FindFirstActive<Marker>(), copy->GetComponent<Marker>());
    EXPECT_EQ(engine.FindAll<Marker>().size(), 2u);
}

TEST(Lookups, InstanceAccessorCachesAndLooksAgainWhenStale) {
    Engine engine{EngineOptions{1}};
    GameObject* first = GameObject::Create("First");
    first->AddComponent<Marker>()->value = 1;
    EXPECT_EQ(FindInstance<Marker>()->value, 1);
    GameObject::Create("Second")->AddComponent<Marker>()->value = 2;
    EXPECT_EQ(FindInstance<Marker>()->value, 1) << "cached while alive";
    Destroy(first);
    // The frame lets the destruction finish, so the cached pointer is stale at the next lookup and
    // Second is found.
    engine.Step(kDt);
    EXPECT_EQ(FindInstance<Marker>()->value, 2);
}

TEST(Templates, CopyOfALiveObjectCopiesComponentsChildrenAndFlags) {
    Engine engine{EngineOptions{1}};
    LogCapture logs;
    GameObject* original = GameObject::Create("Original");
    original->AddComponent<Marker>()->value = 5;
    original->transform.localScale = {2, 2, 1};
    GameObject* child = GameObject::Create("Child", original);
    child->AddComponent<Marker>()->value = 6;
    child->SetActive(false);
    original->AddComponent<Component>();  // a plain component cannot be copied

    GameObject* parent = GameObject::Create("Parent");
    GameObject* copy = Instantiate(*original, parent);
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_EQ(copy->name, "Original");
    EXPECT_EQ(copy->transform.localScale, (Vector3{2, 2, 1}));
    EXPECT_EQ(copy->GetComponent<Marker>()->value, 5);
    EXPECT_NE(copy->GetComponent<Marker>(), original->GetComponent<Marker>());
    ASSERT_EQ(copy->ChildCount(), 1u);
    EXPECT_FALSE(copy->Child(0)->activeSelf());
    EXPECT_EQ(copy->Child(0)->GetComponent<Marker>()->value, 6);
    // The original holds a Marker and the plain component; only the Marker is copied, and the one
    // left out is reported by the single error below.
    EXPECT_EQ(copy->ComponentCount(), 1u);
    EXPECT_EQ(logs.Count(LogLevel::Error), 1u);
}

struct Counter {
    int value = 0;
    static inline int destroyed = 0;
    ~Counter() { ++destroyed; }
};

TEST(ProcessState, LivesForOneEngineRun) {
    Counter::destroyed = 0;
    {
        Engine engine{EngineOptions{1}};
        engine.State<Counter>().value = 41;
        ++engine.State<Counter>().value;
        EXPECT_EQ(engine.State<Counter>().value, 42);
    }
    EXPECT_EQ(Counter::destroyed, 1);
    Engine engine{EngineOptions{1}};
    EXPECT_EQ(engine.State<Counter>().value, 0);
}

TEST(ProcessState, HandOverFromAnotherThreadRunsAtTheNextFrame) {
    Engine engine{EngineOptions{1}};
    std::vector<int> seen;
    std::thread worker([&] {
        // i is captured by value because each call runs after its loop turn is over, when the
        // worker has already ended.
        for (int i = 0; i < 3; ++i) engine.PostToMainThread([&seen, i] { seen.push_back(i); });
    });
    // Joining first means that the three calls are queued before Step, and that seen is touched by
    // the main thread alone.
    worker.join();
    EXPECT_TRUE(seen.empty());
    engine.Step(kDt);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}
}  // namespace
