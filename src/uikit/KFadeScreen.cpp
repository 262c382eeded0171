/*
 * Runs each transition as two things side by side: a tween on the alpha of each stripe for the
 * picture, and one timer for the consequences. The timer lasts as long as the slowest stripe, so
 * the scene is changed when the last stripe is due to be opaque. Show's timer hands over to Hide,
 * whose own timer lifts the touch block. Both start with Create and CancelRunning and work on the
 * one FadeState of the engine run.
 */
#include "uikit/KFadeScreen.h"

#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/rx/Frame.h"
#include "platform/rx/Group.h"
#include "platform/tween/Tween.h"
#include "services/Accessibility.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

struct FadeState {
    rx::Property<bool> isShow{false};
    rx::Subject<bool> eventEndShowFadeScreenWithAds;
    Ref<GameObject> staticObj;
    std::vector<Ref<Image>> lineImages;
    Ref<GraphicRaycaster> raycaster;
    // The running transition: its timer and its stripe tweens.
    rx::Group disposables;
    std::vector<Tween> tweens;
};

FadeState& State() { return Engine::Current().State<FadeState>(); }

// Ends whatever transition is running, so only the new one acts.
void CancelRunning(FadeState& st) {
    // Dropping the timer drops its consequences too: a Show cut off after 0.5 s does not load its
    // scene.
    st.disposables.Clear();
    for (Tween& t : st.tweens) t.Kill();
    st.tweens.clear();
}

void Animate(FadeState& st, float from, float to, Ease ease, float (*duration)(int)) {
    for (std::size_t i = 0; i < st.lineImages.size(); ++i) {
        Image* img = st.lineImages[i].Get();
        if (img == nullptr) continue;
        // The starting alpha is forced, not taken from the screen: a Hide called halfway through
        // covering first jumps to a full cover.
        img->color.a = from;
        Ref<Image> line = img;
        st.tweens.push_back(Tween::To<float>([line] { return line ? line->color.a : 0.0f; },
                                             [line](float a) {
                                                 if (line) line->color.a = a;
                                             },
                                             to, duration(static_cast<int>(i)) * Accessibility::MotionScale())
                                .Ease(ease)
                                .Unscaled()
                                .Target(img));
    }
}

float ShowDuration(int i) {
    // 4 is the index of the middle stripe of nine and has to change together with countLine.
    // Stripe 4 takes 0.75 s, stripe 0 takes 0.75 - 0.075 * 4 = 0.45 s.
    return KFadeScreen::timeShowA - KFadeScreen::timeStepA * static_cast<float>(std::abs(4 - i));
}
float HideDuration(int i) {
    // The mirror image of ShowDuration: stripe 4 takes 0.75 - 0.3 = 0.45 s, stripes 0 and 8 take
    // 0.45 + 0.3 = 0.75 s, the length of Hide's timer.
    return KFadeScreen::timeHideA - KFadeScreen::timeStepA * 4 +
        KFadeScreen::timeStepA * static_cast<float>(std::abs(4 - i));
}

void SetBlocking(FadeState& st, bool on) {
    if (GraphicRaycaster* r = st.raycaster.Get()) r->SetEnabled(on);
}

}  // namespace

rx::Property<bool>& KFadeScreen::isShow() { return State().isShow; }
rx::Subject<bool>& KFadeScreen::eventEndShowFadeScreenWithAds() { return State().eventEndShowFadeScreenWithAds; }
// This getter and the two below build nothing: until Create, Show or Hide has run, the pointers
// are null and the list is empty.
GameObject* KFadeScreen::staticObj() { return State().staticObj.Get(); }
std::vector<Ref<Image>> KFadeScreen::lineImages() { return State().lineImages; }
GraphicRaycaster* KFadeScreen::raycaster() { return State().raycaster.Get(); }

void KFadeScreen::Create() {
    FadeState& st = State();
    if (st.staticObj) return;
    Engine& engine = Engine::Current();
    GameObject* root = nullptr;
    {
        Engine::BuildScope scope;  // the object is whole before its components wake
        root = RectTransform::Create("KFadeScreen", nullptr);
        auto* canvas = root->AddComponent<Canvas>();
        canvas->sortingLayerID = kOverlaySortingLayer;
        canvas->sortingOrder = kSortingOrder;
        st.raycaster = root->AddComponent<GraphicRaycaster>();
        auto* layout = root->AddComponent<HorizontalLayoutGroup>();
        layout->childControlWidth = true;
        layout->childControlHeight = true;
        layout->childForceExpandWidth = true;
        layout->childForceExpandHeight = true;
        // Create builds again if the overlay object is gone, so the old references are dropped
        // before the nine new ones go in.
        st.lineImages.clear();
        for (int i = 0; i < countLine; ++i) {
            GameObject* line = RectTransform::Create("Line" + std::to_string(i), root);
            auto* img = line->AddComponent<Image>();
            img->color = colorLine;
            st.lineImages.emplace_back(img);
        }
    }
    engine.DontDestroyOnLoad(root);
    st.staticObj = root;
}

void KFadeScreen::Show(const std::string& sceneName, bool isShowAds) {
    Create();
    FadeState& st = State();
    CancelRunning(st);
    SetBlocking(st, true);
    Animate(st, 0, 1, Ease::InQuad, ShowDuration);
    rx::Timer(timeShowA * Accessibility::MotionScale(), rx::TimeKind::Unscaled)
        .Subscribe([sceneName, isShowAds](const rx::Unit&) {
            if (!sceneName.empty()) {
                Engine& engine = Engine::Current();
                // A name that is not known costs only the scene change; the cover still lifts
                // afterwards.
                if (engine.HasScene(sceneName))
                    engine.LoadScene(sceneName);
                else
                    Log::Error("KFadeScreen: no scene \"" + sceneName + "\" to load; the current one stays");
            }
            // Hide starts before listeners hear of the covered moment, so a listener that calls
            // Show replaces this uncovering. In the other order, Hide would cancel the listener's
            // new transition.
            Hide();
            FadeState& now = State();
            now.isShow.SetValue(true);
            if (isShowAds) now.eventEndShowFadeScreenWithAds.OnNext(true);
        })
        .AddTo(st.disposables);
}

void KFadeScreen::Hide() {
    Create();
    FadeState& st = State();
    CancelRunning(st);
    Animate(st, 1, 0, Ease::InQuart, HideDuration);
    rx::Timer(timeHideA * Accessibility::MotionScale(), rx::TimeKind::Unscaled)
        .Subscribe([](const rx::Unit&) {
            FadeState& now = State();
            // Touches are let through before isShow turns false, so its listeners already find the
            // block lifted.
            SetBlocking(now, false);
            now.isShow.SetValue(false);
        })
        .AddTo(st.disposables);
}
