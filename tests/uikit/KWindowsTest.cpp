// The registry of windows the program's dump reads: every window joins by its name as it
// wakes, reports whether it shows as it is now, and leaves when it goes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "screens/TapToContinue.h"
#include "uikit/KWindow.h"
#include "uikit/KWindows.h"

namespace {
using Listed = std::vector<std::pair<std::string, bool>>;

// Copies the registry into plain pairs in its own order, so one comparison checks names, shown
// flags, order and the absence of extra entries.
Listed List() {
    Listed out;
    for (const KWindows::Entry& e : KWindows::List()) out.emplace_back(e.name, e.shown);
    return out;
}

TEST(KWindows, WindowsJoinByNameFollowWhatTheyShowAndLeaveWhenDestroyed) {
    Engine engine(EngineOptions{1});
    KWindow* result = nullptr;
    KWindow* unnamed = nullptr;
    GameObject* overlayContent = nullptr;
    GameObject* settingsRoot = nullptr;
    {
        Engine::BuildScope scope;  // the fields are set before the components wake
        GameObject* a = GameObject::Create("ResultRoot");
        GameObject::Create("Content", a);
        result = a->AddComponent<KWindow>();
        result->nameWindow = "result";
        settingsRoot = GameObject::Create("SettingsRoot");
        GameObject::Create("Content", settingsRoot);
        settingsRoot->AddComponent<KWindow>()->nameWindow = "settings";
        GameObject* c = GameObject::Create("UnnamedRoot");
        GameObject::Create("Content", c);
        unnamed = c->AddComponent<KWindow>();
        GameObject* o = GameObject::Create("Overlay");
        overlayContent = GameObject::Create("Content", o);
        // No window name is given here and the object is called Overlay, yet the entry is expected
        // as tapToContinue.
        o->AddComponent<TapToContinue>()->mainObj = overlayContent;
        overlayContent->SetActive(false);
    }
    engine.Step(1.0 / 60);
    EXPECT_EQ(List(),
              (Listed{{"result", false}, {"settings", false}, {"UnnamedRoot", false}, {"tapToContinue", false}}))
        << "a window without a name is listed under its object's";

    result->isShow.SetValue(true);
    // The overlay's content is activated directly, without isShow, and its entry must still turn
    // true, so the flag has to come from the object's present state.
    overlayContent->SetActive(true);
    EXPECT_EQ(List(), (Listed{{"result", true}, {"settings", false}, {"UnnamedRoot", false}, {"tapToContinue", true}}))
        << "read when listed";

    // This call takes a whole object while the next takes only a window component; both entries
    // must be gone after the step.
    engine.Destroy(settingsRoot);
    engine.Destroy(unnamed);
    engine.Step(1.0 / 60);
    // The two remaining windows keep their relative order and their shown state when the entries
    // between them go.
    EXPECT_EQ(List(), (Listed{{"result", true}, {"tapToContinue", true}}));
}
}  // namespace
