// The program's composition point: the one place that picks the backend of every seam
// for a run (the SDL device, window or offscreen frame and sound, the SQLite store, the
// analytics file, the simulated ads, the wall clock). Everything else talks to the seams only, through
// Host. Tests and tools that want the quiet stand-ins get them from Host by default.
//
// Lifetimes: AppBackends is made before the Engine and outlives its teardown, so the
// store, the sound and the window are still there while the game's components say
// goodbye (OnDestroy may still save). AppAds needs the engine (its presenter draws game
// objects, its worker hands results to the main thread) and goes before it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/ads/simulated/SimulatedAds.h"
#include "platform/audio/Audio.h"
#include "platform/clock/WallClock.h"
#include "platform/engine/Expected.h"
#include "platform/render/Renderer.h"
#include "platform/store/KeyValueStore.h"

class Engine;
class ManualAdScheduler;
class VirtualWallClock;
class RecordingSink;
class SdlDevice;
class SdlEventSource;
class SdlWindowRenderer;

struct AppBackends {
    std::unique_ptr<SdlDevice> device;
    // False when the data folder cannot be written: the run plays in memory (the saved
    // game is still read), and no log or analytics file is written.
    bool saving = true;
    std::unique_ptr<Renderer> renderer;
    SdlWindowRenderer* window = nullptr;           // the renderer when it is a window, else null
    std::unique_ptr<SdlEventSource> windowEvents;  // null when headless
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<AudioDevice> audio;
    std::shared_ptr<RecordingSink> recorder;  // a copy of the analytics events, for dumps
    // The most events it keeps for the next dump, the newest: a long run stays bounded.
    static constexpr int kDumpedAnalytics = 10000;
    // The wall clock: the system's in a window; headless, a virtual one from its documented
    // start that the frame loop moves by the frames' fixed steps and the script by its
    // `clock` lines (virtualClock, null in a window).
    std::unique_ptr<WallClock> clock;
    VirtualWallClock* virtualClock = nullptr;
    std::filesystem::path assetsDir;
    int failureExitCode = 0;  // when Open failed: 1 a backend, 2 no display

    AppBackends();
    ~AppBackends();
    AppBackends(const AppBackends&) = delete;
    AppBackends& operator=(const AppBackends&) = delete;

    // Opens everything the options ask for. A failure, with the reason (and
    // failureExitCode), when the run cannot go on.
    Expected<> Open(const AppOptions& options);
    // Hands the backends to the engine's Host and the screen size to the engine.
    void Attach(Engine& engine) const;
    // The script's `clock +SECONDS`: moves the virtual wall clock by that much (negative:
    // back), to the millisecond. A failure saying why in a window run, whose clock is the
    // system's.
    Expected<> MoveClock(double seconds) const;
};

struct AppAds {
    AdsBackend backend;
    std::shared_ptr<ManualAdScheduler> clock;  // headless: ads run on the engine's time
    std::shared_ptr<AdPresenter> presenter;

    // "--ads simulated|none|instant"; headless runs are deterministic on the engine's time.
    // A failure, with the reason, for any other mode.
    static Expected<AppAds> Open(const AppOptions& options, Engine& engine);
    // Hands them to the engine's Host, which forgets them again when they go (the
    // engine's teardown, which comes after, then meets the quiet stand-ins).
    void Attach(Engine& engine) const;
    ~AppAds();
    AppAds() = default;
    AppAds(AppAds&&) = default;
    AppAds& operator=(AppAds&&) = default;
    void Tick(double seconds);
    // A simulated ad card counts down on screen: the window keeps its full frame rate.
    bool Showing() const { return presenter && presenter->Showing(); }
};

// The sound of a run: SDL's output when wanted and there is an audio device, else (with
// one log line saying why) the silent backend on the given clock.
std::unique_ptr<AudioDevice> OpenSound(bool wanted, std::filesystem::path soundFolder, std::function<double()> clock);
// "simulated", "none" or "instant" (as on the command line); a failure naming the three.
Expected<AdsMode> ParseAdsMode(std::string_view mode);
