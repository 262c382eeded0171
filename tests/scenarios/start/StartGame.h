// The app as it opens: the scenes registered as the program registers them and the Start
// scene loaded, on a scripted pointer, with the recording audio and device of the board's
// harness. The store is the test's (a memory store that outlives the run, so a second run
// on it is the app started again); a returning player has "policy_accept" in it already.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/host/Host.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Scenes.h"
#include "screens/LoadScreen.h"
#include "screens/PolicyAccept.h"
#include "screens/StartScreen.h"
#include "services/KLab.h"
#include "services/KTimer.h"
#include "support/BoardGame.h"
#include "uikit/KButton.h"

namespace starttest {

// A store of a player who accepted the policy on an earlier start.
inline void Accepted(KeyValueStore& store) { store.SetInt(PolicyAccept::kStoreKey, 1); }

class StartGame {
public:
    explicit StartGame(KeyValueStore& store, int asyncLoadFrames = 10) : engine(EngineOptions{7, asyncLoadFrames}) {
        // The back clip beside the board's clips in the recording audio's folder.
        std::ofstream(std::filesystem::path(MB_BINARY_DIR) / "test-board-sound" / "back.wav").flush();
        Host::Get().audio = &audio;
        Host::Get().device = &device;
        Host::Get().store = &store;
        engine.SetEventSource(&input);
        scenes::RegisterScenes(engine);
        engine.LoadScene(scenes::FirstScene());
        KTimer::CreateGameTimers();  // as the program does, beside the first scene
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60);
    }
    void Seconds(double s) { Step(static_cast<int>(std::lround(s * 60))); }

    // A tap through the pointer at the centre of a UI object: down, and up the next frame.
    void TapAt(Vector2 at) {
        input.PointerDown(at);
        input.PointerUp(at, 0, 1);
        Step(2);
    }
    void TapObject(const std::string& name) {
        GameObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        TapAt(RectTransform::ScreenCenter(*o));
    }
    // A tap on the first active kit button with that action.
    void Tap(const std::string& action) {
        for (KButton* b : engine.FindAll<KButton>())
            if (b->actionName == action && b->gameObject()->activeInHierarchy()) {
                TapAt(RectTransform::ScreenCenter(*b->gameObject()));
                return;
            }
        ADD_FAILURE() << "no active button " << action;
    }
    void Back() {
        input.Back();
        Step();
    }

    // The first active object of that name in the loaded scenes.
    GameObject* Find(const std::string& name) const {
        Scene* s = engine.ActiveScene();
        for (std::size_t i = 0; s && i < s->RootCount(); ++i)
            if (GameObject* o = KLab::FindChildObj(s->Root(i), name); o && o->activeInHierarchy()) return o;
        return nullptr;
    }

    std::string SceneName() const { return engine.ActiveScene() ? engine.ActiveScene()->Name() : ""; }
    StartScreen& start() const { return *StartScreen::Inst(); }
    LoadScreen& cover() const { return *LoadScreen::Inst(); }
    CanvasGroup& screen(int i) const { return *start().screenCanvasGroup[static_cast<std::size_t>(i)].Get(); }
    bool ScreenActive(int i) const { return screen(i).gameObject()->activeSelf(); }
    int CountClip(const std::string& name) const {
        int n = 0;
        for (const auto& p : *audio.played) n += p.clip == name;
        return n;
    }
    double GameTime() const { return engine.clock.time; }

    boardtest::RecordingAudio audio;
    FakeDevice device;
    Engine engine;
    ScriptedEventSource input;
};

}  // namespace starttest
