/*
 * Builds the backends a run's options ask for and connects them to Host. AppBackends::Open runs
 * before there is an engine and stops at the first failure, leaving the reason in its result and
 * the exit code in failureExitCode. Attach then lends the finished objects to Host as bare
 * pointers while AppBackends keeps owning them. AppAds follows the same open and attach steps once
 * the engine exists, and needs a Tick each frame to move its ads along.
 */
#include "app/Backends.h"

#include <SDL.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/AssetFolder.h"
#include "app/SdlEventSource.h"
#include "app/UiAdPresenter.h"
#include "app/WindowMemory.h"
#include "platform/ads/simulated/AdScheduler.h"
#include "platform/ads/simulated/HeadlessAdPresenter.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/file/JsonLinesSink.h"
#include "platform/analytics/recording/RecordingSink.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/audio/silent/SilentAudioDevice.h"
#include "platform/clock/system/SystemWallClock.h"
#include "platform/clock/virtual/VirtualWallClock.h"
#include "platform/device/sdl/SdlDevice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/render/sdl/Png.h"
#include "platform/render/sdl/RendererFactory.h"
#include "platform/render/sdl/SdlWindowRenderer.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace {
// Every event goes to the file and to the dump's recorder.
class TeeSink : public AnalyticsSink {
public:
    // Shares ownership of both sinks. Neither pointer is checked before use, so both must be set.
    TeeSink(std::shared_ptr<AnalyticsSink> a, std::shared_ptr<AnalyticsSink> b) : a_(std::move(a)), b_(std::move(b)) {}
    void CustomEvent(const std::string& name, const AnalyticsParams& params) override {
        a_->CustomEvent(name, params);
        b_->CustomEvent(name, params);
    }

private:
    std::shared_ptr<AnalyticsSink> a_, b_;
};

// The engine's unscaled time while one runs (the silent sound's clock).
double EngineTime() { return Engine::Exists() ? Engine::Current().clock.unscaledTime : 0.0; }

// --assets, else the installed game's share folder, else the build's (app/AssetFolder.h).
std::filesystem::path AssetsFolder(const AppOptions& o) {
    // The three paths follow the field order of AssetPlaces; they are all paths, so a swapped pair
    // would still compile.
    return FindAssets({o.assetsDir, RunningProgramDir(), Host::DefaultAssetsDir()}).folder;
}

// A window run without --window opens where the last one closed.
void RememberedPlace(const AppOptions& o, const KeyValueStore& store, WindowOptions& w) {
    if (o.windowGiven) return;
    const std::optional<WindowPlacement> p = windowmemory::Load(store);
    // With nothing remembered, w keeps the size the caller took from the options.
    if (!p) return;
    w.position = Vector2Int{p->windowed.x, p->windowed.y};
    w.width = p->windowed.width;
    w.height = p->windowed.height;
    w.fullscreen = p->fullscreen;
}
}  // namespace

std::unique_ptr<AudioDevice> OpenSound(bool wanted, std::filesystem::path soundFolder, std::function<double()> clock) {
    if (wanted) {
        // The folder is not moved here, because the silent fallback below still needs it when
        // opening fails.
        auto opened = SdlAudioDevice::Open(soundFolder);
        if (opened) return std::move(*opened);
        Log::Warning("Audio: no audio device (" + opened.Why() + "); the game plays without sound");
    }
    return std::make_unique<SilentAudioDevice>(std::move(soundFolder), std::move(clock));
}

Expected<AdsMode> ParseAdsMode(std::string_view mode) {
    // The match is exact, case included: "None" or an empty string ends in the failure.
    if (mode == "simulated") return AdsMode::Simulated;
    if (mode == "none") return AdsMode::None;
    if (mode == "instant") return AdsMode::Instant;
    return Failure("unknown advertising mode \"" + std::string(mode) + "\" (simulated, none or instant)");
}

// Defined here and not in the header, which only forward-declares SdlDevice and SdlEventSource:
// the unique_ptr members need the complete types to destroy them.
AppBackends::AppBackends() = default;

// The body runs before the members are destroyed, so window and store can still be used. Either
// may be null, when the run is headless or Open stopped early.
AppBackends::~AppBackends() {
    // The window's place for the next run: the store outlives the engine's teardown.
    if (window && store) windowmemory::Save(*store, window->Placement());
    // The analytics sink may point at a file of this run; a later run sets its own.
    Analytics::Reset();
}

Expected<> AppBackends::Open(const AppOptions& o) {
    // Assumed for every early return below; only a missing display changes it to 2, and reaching
    // the end sets it to 0.
    failureExitCode = 1;
    // --- the device and its data folder
    SdlDeviceOptions deviceOptions;
    deviceOptions.dataDir = o.dataDir;
    deviceOptions.language = o.lang;
    auto opened = SdlDevice::Open(deviceOptions);
    if (!opened) return Failure(opened.Why());
    device = std::move(*opened);
    const std::filesystem::path data = device->DataFolder();
    saving = device->DataFolderWritable();
    if (saving) {
        Log::SetFile(data / "mirabloc.log");
        Log::Info("Mirabloc Puzzle starts; data folder " + data.string());
    } else {
        Log::Warning("Data folder: " + device->WhyDataFolderReadOnly() +
                     "; this run plays in memory from what the folder holds, and nothing will be saved");
    }
    assetsDir = AssetsFolder(o);

    // Read-only, the store reads what is there and keeps the run in memory (it says so).
    store = OpenSqliteStore(data / "store.sqlite");

    // --- drawing
    if (o.headless) {
        renderer = RendererFactory::CreateOffscreen({o.windowWidth, o.windowHeight});
        if (!renderer) return Failure("cannot make the offscreen frame");
    } else {
        WindowOptions w;
        w.width = o.windowWidth;
        w.height = o.windowHeight;
        w.renderer = o.renderer == "software" ? WindowOptions::Choice::Software
            : o.renderer == "gl"              ? WindowOptions::Choice::Accelerated
                                              : WindowOptions::Choice::Auto;
        // Comes after the sizes from the options, so a remembered place overrides them, and after
        // the store is open, since the place is read from it.
        RememberedPlace(o, *store, w);
        WindowOpenResult window = RendererFactory::OpenWindow(w);
        if (!window.renderer) {
            if (window.noDisplay) {
                failureExitCode = 2;
                return Failure(window.renderer.Why() + "; try --headless");
            }
            return Failure("cannot open the window: " + window.renderer.Why());
        }
        renderer = std::move(*window.renderer);
        // A borrowed view of the object renderer owns; it stays null if the renderer is of another
        // type, so the uses below test it first.
        this->window = dynamic_cast<SdlWindowRenderer*>(renderer.get());
        windowEvents = std::make_unique<SdlEventSource>();
        if (SdlWindowRenderer* opened = this->window)
            windowEvents->onFullscreenKey = [opened] { opened->SetFullscreen(!opened->Fullscreen()); };
        const Vector2Int px = renderer->OutputSize();
        // Pixels per screen unit: an output 1600 pixels wide in a window 800 units wide gives a
        // scale of 2. The real window size is asked for because RememberedPlace may have replaced
        // the one in the options, and the lower bound of 1 prevents a division by zero.
        int units = o.windowWidth, unused = 0;  // the window's width in screen units (it may be remembered)
        if (this->window) SDL_GetWindowSize(this->window->Window(), &units, &unused);
        windowEvents->pixelScale = static_cast<float>(px.x) / static_cast<float>(std::max(units, 1));
        windowEvents->outputSize = {static_cast<float>(px.x), static_cast<float>(px.y)};
    }
    // The hook keeps a bare pointer, so it may only be called while the renderer lives. A failed
    // capture or encoding comes back as an empty Png.
    device->SetScreenCapture([r = renderer.get()](const std::optional<ScreenArea>& area) -> Device::Png {
        std::optional<PixelRect> pixels;
        if (area) pixels = PixelRect{area->x, area->y, area->width, area->height};
        auto image = r->Capture(pixels);
        if (!image) return {};
        return Png::Encode(*image).value_or(Device::Png{});
    });

    // --- the wall clock: replays must not depend on the day they run
    if (o.headless) {
        auto still = std::make_unique<VirtualWallClock>();
        // Taken before ownership moves into clock. It points at the clock object itself, so it
        // stays valid when RunApp later moves clock into the recording wrapper.
        virtualClock = still.get();
        clock = std::move(still);
    } else {
        clock = std::make_unique<SystemWallClock>();
    }

    // --- sound, analytics
    audio = OpenSound(!o.headless, assetsDir / "sound", EngineTime);
    recorder = std::make_shared<RecordingSink>();
    recorder->KeepAtMost(kDumpedAnalytics);
    // The file sink is added only when the data folder is writable; the recorder gets the events
    // either way, so dumps work in a read-only run too. The file sink is handed the system clock
    // even headless, where the game's own clock is virtual.
    if (saving)
        Analytics::SetSink(std::make_shared<TeeSink>(
            std::make_shared<JsonLinesSink>(data, [] { return std::chrono::system_clock::now(); }), recorder));
    else
        Analytics::SetSink(recorder);
    failureExitCode = 0;
    return {};
}

// Call it after a successful Open and once clock has its final value: Host receives the raw
// pointer, and RunApp swaps in the recording clock before this.
void AppBackends::Attach(Engine& engine) const {
    Host& host = Host::Get();
    host.device = device.get();
    host.store = store.get();
    host.audio = audio.get();
    host.clock = clock.get();
    host.assetsDir = assetsDir;
    const Vector2Int px = renderer->OutputSize();
    engine.screenSize = {static_cast<float>(px.x), static_cast<float>(px.y)};
}

Expected<> AppBackends::MoveClock(double seconds) const {
    if (!virtualClock)
        return Failure("a run in a window reads the system clock, which a script cannot move (use --headless)");
    // Rounded to the nearest millisecond, not cut off: 1.5 moves the clock by 1500 ms, 0.0006 by 1
    // and -0.25 by -250.
    virtualClock->Advance(std::llround(seconds * 1000));
    return {};
}

Expected<AppAds> AppAds::Open(const AppOptions& o, Engine& engine) {
    auto mode = ParseAdsMode(o.ads);
    if (!mode) return Failure(mode.Why());
    AppAds ads;
    SimulatedAdsSetup setup;
    if (o.headless) {
        // Replays must not depend on the wall clock: ads run on the engine's time.
        setup.options.deterministic = true;
        // Shared between this object and the backend's setup, so that Tick advances the very
        // scheduler the ads were given.
        ads.clock = std::make_shared<ManualAdScheduler>();
        setup.scheduler = ads.clock;
        ads.presenter = std::make_shared<HeadlessAdPresenter>();
    } else {
        ads.presenter = std::make_shared<UiAdPresenter>();
        // Captures the engine by reference, so the ads must be gone before it is; RunApp declares
        // them after the engine for that order.
        setup.toMainThread = [&engine](std::function<void()> fn) { engine.PostToMainThread(std::move(fn)); };
    }
    setup.presenter = ads.presenter;
    setup.options.seed = o.seed;
    // The presenter was also kept in ads.presenter, so moving the setup away does not take it from
    // Tick and Showing.
    ads.backend = SimulatedAds::Create(*mode, std::move(setup));
    return ads;
}

void AppAds::Attach(Engine&) const {
    Host& host = Host::Get();
    host.ads = backend.sdk.get();
    host.adsFallback = backend.fallback.get();
}

AppAds::~AppAds() {
    // A moved-from object, such as the local one Open returns from, has no sdk left and nothing to
    // withdraw.
    if (!Engine::Exists() || !backend.sdk) return;
    Host& host = Host::Get();
    // Each pointer is cleared only if it is still this object's, so ads attached later by another
    // AppAds stay in place.
    if (host.ads == backend.sdk.get()) host.ads = nullptr;
    if (host.adsFallback == backend.fallback.get()) host.adsFallback = nullptr;
}

void AppAds::Tick(double seconds) {
    // Only headless runs have this clock. The presenter is used unchecked, so Tick needs an object
    // that came from a successful Open.
    if (clock) clock->AdvanceBy(seconds);
    presenter->Tick(seconds);
}
