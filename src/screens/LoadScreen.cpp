#include "screens/LoadScreen.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

LoadScreen* LoadScreen::Inst() { return FindInstance<LoadScreen, InstLookup::AllLoaded>(); }

void LoadScreen::Load(const std::string& scene, float timeLoad) {
    sceneLoadName = scene;
    timeLoading = timeLoad;
    gameObject()->SetActive(true);
    Show();
}

void LoadScreen::Show() {
    Ref<LoadScreen> self(this);
    if (Image* bar = loadProgressImage.Get()) {
        bar->fillAmount = 0;
        Ref<Image> barRef(bar);
        Tween::To<float>([barRef] { return barRef ? barRef->fillAmount : 1.0f; },
                         [barRef](float v) {
                             if (barRef) barRef->fillAmount = v;
                         },
                         1, timeLoading)
            .Ease(Ease::Linear)
            .Target(gameObject())
            .OnComplete([self] {
                if (self) self->isCanLoad = true;
            });
    } else {
        // Without a bar the time alone decides.
        Tween::DelayedCall(timeLoading, [self] {
            if (self) self->isCanLoad = true;
        }).Target(gameObject());
    }
    isCanLoad = false;
    if (!sceneLoadName.empty()) {
        // The load starts one frame later.
        loadFrame_ = Engine::Current().clock.frameCount + 1;
        load_.reset();
        return;
    }
    endLoadingAction = [self] {
        if (self) self->gameObject()->SetActive(false);
    };
    Tween::DelayedCall(timeLoading, [self] {
        if (self && self->endLoadingAction) self->endLoadingAction();
    }).Target(gameObject());
}

void LoadScreen::StartLoading() {
    Engine& engine = Engine::Current();
    if (!engine.HasScene(sceneLoadName)) {
        Log::Error("LoadScreen: there is no scene \"" + sceneLoadName + "\" to load; the cover goes, nothing loads");
        gameObject()->SetActive(false);
        return;
    }
    load_ = engine.LoadSceneAsync(sceneLoadName);
    load_->allowSceneActivation = isCanLoad;
}

// After the tweens of the frame (the bar may just have filled) and before the frame's scene
// loads (where the load's progress climbs), so the switch comes at the first frame in which
// the load has reached 0.9 and the bar is full.
void LoadScreen::LateUpdate() {
    if (loadFrame_ != 0 && Engine::Current().clock.frameCount >= loadFrame_) {
        loadFrame_ = 0;
        StartLoading();
    }
    if (!load_) return;
    if (load_->isDone) {
        load_.reset();
        return;
    }
    // The engine activates a held load once it has reached 0.9 and activation is allowed.
    load_->allowSceneActivation = isCanLoad;
}

bool LoadScreen::Shown() const { return gameObject()->activeInHierarchy(); }

float LoadScreen::Bar() const {
    const Image* bar = loadProgressImage.Get();
    return bar ? bar->fillAmount : 0.0f;
}
