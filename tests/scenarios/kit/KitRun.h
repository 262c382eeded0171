// The kit's sections scene (slide-in pads, touch pad, offer popup) running headless on a
// scripted pointer, with scripted ads (a rewarded video loaded at once), the scripted
// fallback service and a device speaking the language a test picks.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/ads/fake/FakeAdsSdk.h"
#include "platform/ads/fake/FakeFallbackService.h"
#include "platform/device/fake/FakeDevice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/host/Host.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/ui/RectTransform.h"
#include "scenes/KitPads.h"
#include "uikit/KButton.h"

namespace kitrun {

constexpr double kDt = 1.0 / 60;

struct Setup {
    const char* locale = "en_US";
    bool rewardedLoaded = true;
    bool fallbackReady = false;
};

class KitRun {
public:
    explicit KitRun(const Setup& s = {}) {
        sdk.SetLoadsCompleteAtOnce(true);
        Host::Get().store = &store;
        Host::Get().ads = &sdk;
        Host::Get().adsFallback = &fallback;
        Host::Get().device = &device;
        device.systemLocales = {s.locale};
        fallback.SetReady(s.fallbackReady);
        engine.SetEventSource(&input);
        engine.RegisterScene("KitSections", scenes::BuildKitSectionsScene);
        engine.LoadScene("KitSections");
        Step(2);  // the starts; the ad controller asks for its ads
        if (!s.rewardedLoaded) sdk.Rewarded()->Expire();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
    void Seconds(double s) { Step(static_cast<int>(s / kDt + 0.5)); }

    // The first active kit button with that action and id.
    KButton* Button(const std::string& action, int id = 0) const {
        for (KButton* b : Engine::Current().FindAll<KButton>())
            if (b->actionName == action && b->id == id && b->gameObject()->activeInHierarchy()) return b;
        return nullptr;
    }
    // A finger down on the centre of the button in the coming frame, up in the next.
    void Tap(const std::string& action, int id = 0) {
        KButton* b = Button(action, id);
        ASSERT_NE(b, nullptr) << "no active button " << action << " " << id;
        const Vector2 p = RectTransform::ScreenCenter(*b->gameObject());
        input.PointerDown(p);
        input.PointerUp(p, 0, 1);
        Step(2);
    }

    FakeAdsSdk sdk;  // outlives the engine run and its ad objects
    FakeFallbackService fallback;
    FakeDevice device;
    MemoryStore store;
    Engine engine{EngineOptions{3}};
    ScriptedEventSource input;
};

}  // namespace kitrun
