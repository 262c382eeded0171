// A headless engine run for the kit's widgets: an in-memory store that counts its writes,
// a scripted pointer, a root canvas, and helpers that tap and press through the real
// pointer path (screen position -> event system -> widget).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/host/Host.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/KSound.h"
#include "support/ForwardingStore.h"
#include "uikit/KButton.h"

namespace kittest {

constexpr double kDt = 1.0 / 60;

// The in-memory store, remembering every write as (key, value as text).
class CountingStore final : public testsupport::ForwardingStore {
public:
    std::size_t WritesOf(const std::string& key) const {
        std::size_t n = 0;
        for (const auto& w : writes) n += w.first == key;
        return n;
    }

    std::vector<std::pair<std::string, std::string>> writes;

protected:
    void Written(std::string_view key, const std::string& value) override { writes.emplace_back(key, value); }
};

class KitScene : public ::testing::Test {
protected:
    KitScene() {
        Host::Get().store = &store;
        engine.SetEventSource(&input);
        canvas = RectTransform::Create("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        KButton::onClick().Subscribe([this](const KButton::Click& c) { clicks.push_back(c); }).Detach();
        KSound::RecordPlayed(true);  // the tests read what was played
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
    // A UI object with an image at a point of the reference canvas.
    GameObject* Widget(const std::string& name, Vector2 at, Vector2 size = {200, 120}, GameObject* parent = nullptr) {
        GameObject* o = RectTransform::Create(name, parent ? parent : canvas);
        RectTransform::Place(*o, {0, 0}, {0.5f, 0.5f}, at, size);
        o->AddComponent<Image>();
        return o;
    }
    KButton* MakeButton(const std::string& action, Vector2 at, GameObject* parent = nullptr) {
        GameObject* o = Widget(action, at, {200, 120}, parent);
        auto* k = o->AddComponent<KButton>();
        k->actionName = action;
        k->soundName = "-";
        return k;
    }
    static Vector2 ScreenOf(const GameObject& o) {
        return CanvasScaler::CanvasToScreen(RectTransform::WorldRect(o).Center());
    }
    // A finger down on the object's centre in the coming frame, up in the next one.
    void Tap(const GameObject& o) {
        const Vector2 p = ScreenOf(o);
        input.PointerDown(p);
        input.PointerUp(p, 0, 1);
        Step(2);
    }
    std::vector<KButton::Click> TakeClicks() { return std::exchange(clicks, {}); }

    CountingStore store;
    Engine engine{EngineOptions{1}};
    ScriptedEventSource input;
    GameObject* canvas = nullptr;
    std::vector<KButton::Click> clicks;
};

}  // namespace kittest
