// The opener on its own, with plain templates: where and how the dialog is placed, and a
// missing template at the asking start.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/host/Host.h"
#include "platform/store/memory/MemoryStore.h"
#include "services/KOpener.h"
#include "services/KRateUs.h"

namespace {
// Both tests bring the store to one start short of asking, add a KOpener to a fresh object and
// step the engine once, so that single frame is the asking start. The first test runs it twice,
// with and without a parent path, and inspects the dialog that was made. The second leaves the
// template unset and checks that the count still moves on.
constexpr double kDt = 1.0 / 60;

// An engine run whose store says this is the start before the first asking one.
struct OpenerRun {
    // Members are built before this body runs, so the run's engine already exists when the host
    // gets its store.
    OpenerRun() {
        Host::Get().store = &store;
        store.SetInt(KOpener::kCountKey, KOpener::kFirstAskingStart - 1);
    }
    // Declared before the engine, so it is destroyed after it and the host's pointer holds during
    // teardown.
    MemoryStore store;
    Engine engine{EngineOptions{1}};
};

TEST(KOpener, TheDialogIsMadeActiveAtTheParentsOriginUnscaledWhateverTheTemplateHolds) {
    for (const bool ownPath : {true, false}) {
        SCOPED_TRACE(ownPath ? "under rateUsPath" : "under the opener");
        OpenerRun run;
        GameObject* host = GameObject::Create("Host");
        GameObject* path = GameObject::Create("Path");
        // An offset parent shows that zero is expected in the parent's space, not on the scene.
        path->transform.localPosition = {30, 40, 0};
        auto* opener = host->AddComponent<KOpener>();
        // Each value set here differs from the expected one, so a value left over from the
        // template fails a check.
        opener->rateUsTemplate = std::make_shared<Prefab>("Dialog", [](GameObject& root) {
            root.transform.localPosition = {7, 8, 9};
            root.transform.localScale = {2, 2, 2};
            root.transform.localEulerAngles = {0, 0, 45};
            root.SetActive(false);
            root.AddComponent<KRateUs>();
        });
        if (ownPath) opener->rateUsPath = path;
        run.engine.Step(kDt);

        GameObject* dialog = opener->Dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Parent(), ownPath ? path : host);
        EXPECT_TRUE(dialog->activeSelf());
        EXPECT_EQ(dialog->transform.localPosition.x, 0);
        EXPECT_EQ(dialog->transform.localPosition.z, 0);
        EXPECT_EQ(dialog->transform.localScale.y, 1);
        EXPECT_EQ(dialog->transform.localEulerAngles.z, 0);
        EXPECT_TRUE(opener->DialogShown());
        EXPECT_EQ(run.store.GetInt(KOpener::kCountKey), KOpener::kFirstAskingStart);
    }
}

TEST(KOpener, AMissingTemplateIsLoggedAndTheStartStillCounts) {
    OpenerRun run;
    LogCapture log;
    auto* opener = GameObject::Create("Host")->AddComponent<KOpener>();
    run.engine.Step(kDt);
    EXPECT_EQ(opener->Dialog(), nullptr);
    EXPECT_FALSE(opener->DialogShown());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no rate-us template"));
    EXPECT_EQ(run.store.GetInt(KOpener::kCountKey), KOpener::kFirstAskingStart);
}

}  // namespace
