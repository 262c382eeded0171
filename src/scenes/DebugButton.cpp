/*
 * Puts an invisible button on its own canvas and connects it to a DebugPanel on the same root. The
 * panel receives the button's image, a list of the window and overlay contents found in the scene,
 * and the press and release of the pointer. The list is a snapshot taken during the build, so a
 * window created afterwards would not be in it.
 */
#include "scenes/DebugButton.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "scenes/SceneParts.h"
#include "screens/DebugPanel.h"
#include "screens/Pause.h"
#include "screens/Shop.h"
#include "screens/TapToContinue.h"
#include "uikit/KWindow.h"

namespace scenes {

GameObject* BuildDebugButton() {
    using L = DebugButtonLayout;
    Engine& engine = Engine::Current();
    GameObject* root = RectTransform::Create("DebugCanvas", nullptr);
    root->AddComponent<Canvas>()->sortingOrder = L::kCanvasOrder;
    GameObject* button = parts::Placed("DebugButton", root, {0, L::kY}, {L::kWidth, L::kHeight});
    auto* image = button->AddComponent<Image>();
    image->color = Color(0, 0, 0, 0);  // takes the pointer, draws nothing
    auto* panel = root->AddComponent<DebugPanel>();
    panel->hackBtnImage = image;
    // A window without a content object is left out, so the list gets no null entry from this
    // loop.
    for (KWindow* w : engine.FindAll<KWindow>())
        if (GameObject* content = w->Content()) panel->triggerList.emplace_back(content);
    for (Pause* p : engine.FindAll<Pause>()) panel->triggerList.push_back(p->mainObj);
    for (Shop* s : engine.FindAll<Shop>()) panel->triggerList.push_back(s->mainObj);
    for (TapToContinue* t : engine.FindAll<TapToContinue>()) panel->triggerList.push_back(t->mainObj);

    // The handlers hold a Ref and not the raw pointer, and ask it for the panel at each event. If
    // the panel is gone, Get gives null and the event is dropped.
    Ref<DebugPanel> self(panel);
    PointerEventTrigger& trigger = PointerEventTrigger::On(*button);
    trigger
        .Add(PointerEventKind::Down,
             [self](PointerEventData&) {
                 if (DebugPanel* p = self.Get()) p->BtnDown();
             })
        .AddTo(panel);
    // Press and release are passed on separately, so the panel itself can judge what happens
    // between them.
    trigger
        .Add(PointerEventKind::Up,
             [self](PointerEventData&) {
                 if (DebugPanel* p = self.Get()) p->BtnUp();
             })
        .AddTo(panel);
    return root;
}

}  // namespace scenes
