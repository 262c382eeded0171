// Game time stopped by several holders at once: the scale is 0 while any living holder
// holds it, whatever order they let go in.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "uikit/KTimeStop.h"
#include "uikit/KWindow.h"

namespace {

TEST(KTimeStop, TheLastHolderToLetGoStartsTimeAndADestroyedHolderCountsNoMore) {
    Engine engine(EngineOptions{1});
    Component* a = GameObject::Create("A")->AddComponent<KWindow>();
    GameObject* bObject = GameObject::Create("B");
    Component* b = bObject->AddComponent<KWindow>();

    KTimeStop::Hold(a, true);
    KTimeStop::Hold(a, true);  // holding twice is holding once
    KTimeStop::Hold(b, true);
    EXPECT_EQ(engine.clock.timeScale, 0);
    KTimeStop::Hold(a, false);
    EXPECT_EQ(engine.clock.timeScale, 0) << "b still holds";
    EXPECT_TRUE(KTimeStop::Stopped());
    KTimeStop::Hold(a, false);  // letting go of what is not held changes nothing
    EXPECT_EQ(engine.clock.timeScale, 0);

    engine.DestroyImmediate(bObject);
    EXPECT_FALSE(KTimeStop::Stopped());
    KTimeStop::Hold(a, false);
    EXPECT_EQ(engine.clock.timeScale, 1);
    KTimeStop::Hold(nullptr, true);
    EXPECT_EQ(engine.clock.timeScale, 1) << "no holder, no stop";
}

}  // namespace
