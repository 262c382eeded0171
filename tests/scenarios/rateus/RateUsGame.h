// A small Start scene of the tests' own around the rate-us dialog: the game's settings
// holder, a dark background, a kit button the dialog must cover, and the opener that
// scenes::AddRateUs puts into a scene. Each Start() is a real load of that scene; a new
// RateUsGame over the same store is the next run of the app. Taps and typing go through
// the pointer and the event system as a player's do.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gameflow/Setting.h"
#include "platform/analytics/recording/RecordingSink.h"
#include "platform/device/fake/FakeDevice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/host/Host.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Palette.h"
#include "scenes/RateUsDialog.h"
#include "scenes/SceneParts.h"
#include "services/KOpener.h"
#include "services/KRateUs.h"
#include "uikit/KButton.h"
#include "uikit/KWindows.h"

namespace rateustest {

constexpr const char* kBehindAction = "behind_the_dialog";

inline void BuildStartScene() {
    GameObject::Create("Setting", nullptr)->AddComponent<Setting>();
    GameObject* canvas = RectTransform::Create("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    scenes::parts::Backdrop(canvas);
    // A button over the whole middle of the screen, where the dialog's card lies.
    GameObject* behind = RectTransform::Create("Behind", canvas);
    RectTransform::Place(*behind, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 1800});
    auto* face = behind->AddComponent<Image>();
    face->color = Palette::background;  // unseen: the pictures show the plain backdrop
    auto* button = behind->AddComponent<Button>();
    button->targetGraphic = face;
    auto* kit = behind->AddComponent<KButton>();
    kit->actionName = kBehindAction;
    kit->btn = button;
    scenes::AddRateUs(nullptr);
}

class RateUsGame {
public:
    explicit RateUsGame(MemoryStore& store) : engine(EngineOptions{3}) {
        Host::Get().device = &device;
        Host::Get().store = &store;
        Analytics::SetSink(sink);
        engine.SetEventSource(&input);
        engine.RegisterScene("Start", BuildStartScene);
        clicks_ = KButton::onClick().Subscribe([this](const KButton::Click& c) { clicks.push_back(c.first); });
    }
    ~RateUsGame() { Analytics::SetSink(nullptr); }

    // One start: the scene loads and its first frames run.
    void Start() {
        engine.LoadScene("Start");
        Step(2);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60);
    }

    KOpener* Opener() const { return engine.FindFirstActive<KOpener>(); }
    // The dialog while it shows.
    KRateUs* Dialog() const { return engine.FindFirstActive<KRateUs>(); }
    KRateUs& D() const {
        KRateUs* d = Dialog();
        EXPECT_NE(d, nullptr) << "the dialog shows";
        return *d;
    }
    // Whether the registry of windows (the dump's windows) lists the dialog as shown.
    static bool Listed() {
        for (const KWindows::Entry& e : KWindows::List())
            if (e.name == KOpener::kWindowName) return e.shown;
        return false;
    }

    // A named UI object of the dialog, active or not.
    GameObject* Object(const std::string& name) const {
        KRateUs* d = Dialog();
        return d ? Find(d->gameObject(), name) : nullptr;
    }
    bool Shows(const std::string& name) const {
        const GameObject* o = Object(name);
        EXPECT_NE(o, nullptr) << name;
        return o != nullptr && o->activeInHierarchy();
    }

    // A finger down and up on a screen point.
    void TapAt(Vector2 at) {
        input.PointerDown(at);
        input.PointerUp(at, 0, 1);
        Step(3);
    }
    // A tap on the centre of a named object of the dialog ("Star3", "Confirm", "Send", …).
    void Tap(const std::string& name) {
        GameObject* o = Object(name);
        ASSERT_NE(o, nullptr) << name;
        TapAt(RectTransform::ScreenCenter(*o));
    }
    // A press on the dimmed screen above and beside the card, over the button behind.
    static constexpr Vector2 kBesideTheCard{80, 200};
    void TapBackground() { TapAt(kBesideTheCard); }
    // Typed into the focused field; "\b" deletes the last character.
    void Type(const std::string& text) {
        input.Push({InputEventType::Text, 0, {}, text, 0, 0});
        Step();
    }

    // Whether the button under the dialog has taken a tap.
    bool BehindTapped() const { return std::find(clicks.begin(), clicks.end(), kBehindAction) != clicks.end(); }

    int Stored(const char* key) const { return Host::Store().GetInt(key, -1); }
    bool HasAnswer() const { return Host::Store().HasKey(KRateUs::kAnswerKey); }
    // The "rate_us" events as (key, value shown as text).
    std::vector<std::pair<std::string, std::string>> RateUsEvents() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const RecordedEvent& e : sink->Events()) {
            if (e.name != KRateUs::kEvent) continue;
            for (const AnalyticsParam& p : e.params) {
                std::string v;
                if (const auto* i = std::get_if<std::int32_t>(&p.value)) v = std::to_string(*i);
                if (const auto* s = std::get_if<std::string>(&p.value)) v = "\"" + *s + "\"";
                out.emplace_back(p.key, v);
            }
        }
        return out;
    }

    FakeDevice device;
    Engine engine;
    ScriptedEventSource input;
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::vector<std::string> clicks;  // every kit button tap's action

private:
    static GameObject* Find(GameObject* o, const std::string& name) {
        if (o == nullptr || o->name == name) return o;
        for (std::size_t i = 0; i < o->ChildCount(); ++i)
            if (GameObject* f = Find(o->Child(i), name)) return f;
        return nullptr;
    }
    Subscription clicks_;
};

}  // namespace rateustest
