// The app going to the background and coming back, as a scene event: what the scene binds
// to onPause (the pause overlay's Show, say) runs when the app is paused, what it binds to
// onResume when it comes back. Put it on any object of the scene.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/ui/UiEvent.h"

class KAppPauseEvent : public Component {
public:
    UiEvent<> onPause;
    UiEvent<> onResume;

    void OnApplicationPause(bool paused) override { (paused ? onPause : onResume).Invoke(); }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<KAppPauseEvent>(*this); }
};
