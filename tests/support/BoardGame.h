// The Game scene running headless on a scripted pointer, with an audio device that
// records what is played and a device that records the vibrations. The store is the
// engine run's in-memory one unless the test hands another in, and so are the ads (the
// host's fake, where nothing ever loads) unless it hands in a scripted SDK.
// Shared by the board's unit tests and its scenarios.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/BlockSelected.h"
#include "board/Cell.h"
#include "board/Field.h"
#include "board/FieldController.h"
#include "gameflow/ProgressManager.h"
#include "platform/audio/Audio.h"
#include "platform/device/fake/FakeDevice.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/CanvasScaler.h"
#include "scenes/BoardGeometry.h"
#include "scenes/GameScene.h"
#include "services/KTimer.h"

namespace boardtest {

// Plays nothing; remembers every Play as (clip name, mixer group). Clips are the files of
// a sound folder it fills with empty stand-ins.
class RecordingAudio : public AudioDevice {
public:
    struct Played {
        std::string clip;
        std::string group;
    };

    RecordingAudio() : AudioDevice(Folder()) {}

    std::unique_ptr<AudioSource> CreateSource() override { return std::make_unique<Source>(Groups(), played); }
    const char* BackendName() const override { return "recording"; }

    std::shared_ptr<std::vector<Played>> played = std::make_shared<std::vector<Played>>();

protected:
    Expected<std::shared_ptr<const AudioClip>> ReadClip(const std::string& name, const std::filesystem::path&,
                                                        ClipLoad load) override {
        return std::shared_ptr<const AudioClip>(std::make_shared<FakeClip>(name, load));
    }
    void OnGroupVolumeChanged(const std::string&) override {}

private:
    struct FakeClip : AudioClip {
        FakeClip(const std::string& name, ClipLoad load) : AudioClip(name, 0.5, load) {}
    };
    class Source : public AudioSource {
    public:
        Source(std::shared_ptr<const AudioGroups> groups, std::shared_ptr<std::vector<Played>> log)
            : AudioSource(std::move(groups)), log_(std::move(log)) {}
        void Play() override {
            if (!Clip()) return;
            log_->push_back({Clip()->Name(), Group()});
            playing_ = true;
        }
        void Stop() override { playing_ = paused_ = false; }
        void Pause() override {
            if (playing_) paused_ = true;
        }
        void UnPause() override { paused_ = false; }
        bool IsPlaying() const override { return playing_ && !paused_; }
        bool IsPaused() const override { return playing_ && paused_; }

    private:
        std::shared_ptr<std::vector<Played>> log_;
        bool playing_ = false;
        bool paused_ = false;
    };

    static std::filesystem::path Folder() {
        const std::filesystem::path dir = std::filesystem::path(MB_BINARY_DIR) / "test-board-sound";
        std::filesystem::create_directories(dir / "5");
        for (const char* name : {"5/1", "5/2", "5/3", "5/4", "5/5", "5/6", "5/7", "click", "blocks_delete", "boost_add",
                                 "boost_destroy", "combo", "result", "continue", "gift_take", "gift_alert", "music"})
            std::ofstream(dir / (std::string(name) + ".wav")).flush();
        return dir;
    }
};

// Who starts the game. A returning player has seen the tutorial ("tutorial_show" is set in
// the store before the scene loads): every test plays so unless it says otherwise. A
// first-time player's store is left as it is, so an empty one gets the tutorial.
enum class Player { Returning, FirstTime };

class BoardGame {
public:
    explicit BoardGame(uint32_t seed = 7, KeyValueStore* store = nullptr, AdsSdk* ads = nullptr,
                       Player player = Player::Returning)
        : engine(EngineOptions{seed}) {
        Host::Get().audio = &audio;
        Host::Get().device = &device;
        if (store) Host::Get().store = store;
        if (ads) Host::Get().ads = ads;
        if (player == Player::Returning) Host::Store().SetInt("tutorial_show", 1);
        engine.SetEventSource(&input);
        engine.RegisterScene("Game", scenes::BuildGameScene);
        engine.LoadScene("Game");
        KTimer::CreateGameTimers();  // as the program does, beside the first scene
        Step();                      // the starts: the grid is built and the figures are dealt
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60);
    }

    FieldController& board() const { return *FieldController::Inst(); }
    ProgressManager& progress() const { return *ProgressManager::Inst(); }
    DataSave& ds() const { return progress().ds; }
    Field& field() const { return *Field::Inst(); }
    Cell& cell(int x, int y) const { return *field().GetCellToPos({x, y}); }

    static Vector2 Screen(int x, int y) {
        auto at = scenes::CellScreenPosition(x, y);
        EXPECT_TRUE(at.has_value()) << "no cell (" << x << ", " << y << ")";
        return at.value_or(Vector2{});
    }

    // The finger goes down on a cell and stays there for a frame.
    void Press(int x, int y) {
        pointer_ = Screen(x, y);
        input.PointerDown(pointer_);
        Step();
    }
    // The mouse moves onto a cell with no button held (a finger cannot do this).
    void Hover(int x, int y) {
        pointer_ = Screen(x, y);
        input.PointerMove(pointer_);
        Step();
    }
    // The held finger (or, after Hover, the mouse with no button) slides to a cell through the gaps between cells, a frame per step.
    void SlideTo(int x, int y, int steps = 4) { SlideToScreen(Screen(x, y), steps); }
    void SlideToScreen(Vector2 to, int steps = 4) {
        const Vector2 from = pointer_;
        for (int i = 1; i <= steps; ++i) {
            pointer_ = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            input.PointerMove(pointer_);
            Step();
        }
    }
    // Lifts the finger where it is.
    void Release() {
        input.PointerUp(pointer_);
        Step();
    }
    // Press on the first cell, slide over the others, lift.
    void Trace(const std::vector<Vector2Int>& cells) {
        Press(cells.front().x, cells.front().y);
        for (std::size_t i = 1; i < cells.size(); ++i) SlideTo(cells[i].x, cells[i].y);
        Release();
    }

    // The grid positions of the shown markers, most recent first.
    std::vector<Vector2Int> Markers() const {
        std::vector<Vector2Int> out;
        for (const Ref<BlockSelected>& m : board().blockSelectedList)
            if (m && m->isShow.Value()) out.push_back(m->pos);
        return out;
    }
    // The piano notes played so far (1 … 7), in order.
    std::vector<int> Notes() const {
        std::vector<int> out;
        for (const auto& p : *audio.played)
            if (p.clip.rfind("5/", 0) == 0) out.push_back(std::stoi(p.clip.substr(2)));
        return out;
    }

    // Every clip played so far, piano notes included, in order.
    std::vector<std::string> Clips() const {
        std::vector<std::string> out;
        for (const auto& p : *audio.played) out.push_back(p.clip);
        return out;
    }
    int CountClip(const std::string& name) const {
        int n = 0;
        for (const auto& p : *audio.played) n += p.clip == name;
        return n;
    }

    RecordingAudio audio;  // outlives the engine run that plays on it
    FakeDevice device;
    Engine engine;
    ScriptedEventSource input;

private:
    Vector2 pointer_;
};

}  // namespace boardtest

inline std::ostream& operator<<(std::ostream& os, const Vector2Int& v) {
    return os << "(" << v.x << ", " << v.y << ")";
}
