/*
 * Builds a toast from code, shows it and removes it by timer. ShowToast replaces the stored root
 * and text together, then restarts the one delayed call that destroys the toast and clears both.
 * The accessors read the same state and find nothing once the toast has gone with its scene.
 */
#include "uikit/KToast.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/LanguageController.h"
#include "uikit/KFadeScreen.h"

namespace {

struct ToastState {
    Ref<GameObject> staticObj;
    Ref<Text> text;
};

ToastState& State() { return Engine::Current().State<ToastState>(); }

GameObject* Build(const std::string& message, Ref<Text>& textOut) {
    Engine::BuildScope scope;  // the toast is whole before its components wake
    GameObject* root = RectTransform::Create("KToast", nullptr);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingLayerID = KFadeScreen::kOverlaySortingLayer;
    canvas->sortingOrder = KToast::kSortingOrder;

    GameObject* frame = RectTransform::Create("Frame", root);
    // With sizeDelta 0 the anchors alone size the box: in a root of 1000 by 2000 it is 600 wide
    // and 120 high, starting 300 above the bottom.
    frame->rect.anchorMin = {0.2f, 0.15f};
    frame->rect.anchorMax = {0.8f, 0.21f};
    frame->rect.pivot = {0.5f, 0};
    frame->rect.anchoredPosition = {0, 0};
    frame->rect.sizeDelta = {0, 0};
    auto* frameImage = frame->AddComponent<Image>();
    frameImage->color = KToast::kFrameColor;
    // Off on all three graphics; one left on would catch the taps meant for what lies below.
    frameImage->raycastTarget = false;

    GameObject* panel = RectTransform::Create("Panel", frame);
    // The 2 units left free on each side are where the frame shows as a border.
    RectTransform::Stretch(*panel, {.left = 2, .right = 2, .top = 2, .bottom = 2});
    auto* panelImage = panel->AddComponent<Image>();
    panelImage->color = KToast::kPanelColor;
    panelImage->raycastTarget = false;

    GameObject* label = RectTransform::Create("Text", frame);  // after the panel: drawn above it
    RectTransform::Stretch(*label, {.left = 5, .right = 5, .top = 2, .bottom = 2});
    auto* text = label->AddComponent<Text>();
    text->text = message;
    text->bestFit = true;
    text->minSize = KToast::kMinTextSize;
    text->maxSize = KToast::kMaxTextSize;
    text->color = Color::White();
    text->alignment = TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    textOut = text;
    return root;
}

}  // namespace

void KToast::Show(const std::string& messageEn, const std::string& messageRu) {
    ShowToast(!messageRu.empty() && LanguageController::IsRussian() ? messageRu : messageEn);
}

void KToast::ShowToast(const std::string& messageTxt) {
    ToastState& st = State();
    Engine& engine = Engine::Current();
    // The old one goes after this frame's late updates, before anything is drawn.
    if (GameObject* old = st.staticObj.Get()) engine.Destroy(old);
    // Build points st.text at the new label, so ShownText gives the new message although the old
    // toast still exists until its deferred destruction.
    GameObject* root = Build(messageTxt, st.text);
    st.staticObj = root;
    // Without this the earlier toast's timer would remove the new one: shown 1.5 s after the
    // first, it would last only 0.5 s.
    Tween::Kill(kTweenId);
    Tween::DelayedCall(showTime,
                       [] {
                           ToastState& now = State();
                           // The toast may have gone with its scene before the timer ends, hence
                           // the check.
                           if (GameObject* shown = now.staticObj.Get()) Engine::Current().Destroy(shown);
                           now.staticObj.Reset();
                           now.text.Reset();
                       })
        .Id(kTweenId)
        .Unscaled();
}

GameObject* KToast::staticObj() { return State().staticObj.Get(); }

Text* KToast::text() { return State().text.Get(); }

std::optional<std::string> KToast::ShownText() {
    const Text* t = text();
    if (t == nullptr || staticObj() == nullptr) return std::nullopt;
    return t->text;
}
