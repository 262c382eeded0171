#include "app/App.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/GameDump.h"
#include "app/Script.h"
#include "app/SdlEventSource.h"
#include "app/UiAdPresenter.h"
#include "platform/ads/AdsFactory.h"
#include "platform/ads/simulated/AdScheduler.h"
#include "platform/ads/simulated/HeadlessAdPresenter.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/file/JsonLinesSink.h"
#include "platform/analytics/recording/RecordingSink.h"
#include "platform/audio/AudioFactory.h"
#include "platform/device/sdl/SdlDevice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/render/Png.h"
#include "platform/render/RendererFactory.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/DrawList.h"
#include "scenes/BoardGeometry.h"
#include "scenes/Scenes.h"
#include "services/KSound.h"

namespace {
constexpr double kHeadlessStep = 1.0 / 60;
constexpr double kLongestFrame = 0.1;  // a stall (a dragged window) is not a time jump
constexpr double kQuietInput = 1.5;    // no input for this long: the store may fold its log

// Every event goes to the file and to the dump's recorder.
class TeeSink : public AnalyticsSink {
public:
    TeeSink(std::shared_ptr<AnalyticsSink> a, std::shared_ptr<AnalyticsSink> b) : a_(std::move(a)), b_(std::move(b)) {}
    void CustomEvent(const std::string& name, const AnalyticsParams& params) override {
        a_->CustomEvent(name, params);
        b_->CustomEvent(name, params);
    }

private:
    std::shared_ptr<AnalyticsSink> a_, b_;
};

// The window's events and the script's, one after the other; the store is checkpointed
// when the app goes to the background (a moment that costs the player nothing). Notes
// when input last came, for the store's idle moments.
class AppEvents : public EventSource {
public:
    SdlEventSource* window = nullptr;
    ScriptedEventSource scripted;
    KeyValueStore* store = nullptr;
    const EngineClock* clock = nullptr;
    double lastInput = 0;
    void Poll(std::vector<InputEvent>& out) override {
        const std::size_t first = out.size();
        if (window) window->Poll(out);
        scripted.Poll(out);
        if (out.size() > first && clock) lastInput = clock->unscaledTime;
        for (std::size_t i = first; i < out.size(); ++i)
            if (out[i].type == InputEventType::Pause && store) store->Flush();
    }
};

std::string ReadFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Say(const std::string& text) { std::fprintf(stderr, "mirabloc: %s\n", text.c_str()); }
}  // namespace

int RunApp(const AppOptions& o) {
    // --- the script first: a bad one should not cost a window
    std::vector<ScriptCommand> script;
    if (!o.script.empty()) {
        bool ok = false;
        const std::string text = ReadFile(o.script, ok);
        if (!ok) {
            Say("cannot read the script " + o.script);
            return 2;
        }
        ScriptParse parsed = ParseScript(text);
        if (!parsed.ok()) {
            Say(o.script + ": " + parsed.error);
            return ScriptRunner::kFailureExitCode;
        }
        script = std::move(parsed.commands);
    }

    // --- the device and its data folder
    SdlDeviceOptions deviceOptions;
    deviceOptions.dataDir = o.dataDir;
    deviceOptions.language = o.lang;
    std::string why;
    std::unique_ptr<SdlDevice> device = SdlDevice::Open(deviceOptions, why);
    if (!device) {
        Say(why);
        return 1;
    }
    const std::filesystem::path data = device->DataFolder();
    Log::SetFile((data / "mirabloc.log").string());
    Log::Info("Mirabloc Puzzle starts; data folder " + data.string());

    Engine engine(EngineOptions{o.seed});
    engine.targetFrameRate = o.fps;
    Host& host = Host::Get();
    host.device = device.get();
    if (!o.assetsDir.empty()) {
        host.assetsDir = o.assetsDir;
    } else if (char* base = SDL_GetBasePath()) {
        // An installed game keeps its assets beside the program's share folder.
        const std::filesystem::path installed = std::filesystem::path(base) / ".." / "share" / "mirabloc" / "assets";
        SDL_free(base);
        if (std::error_code ec; std::filesystem::is_directory(installed, ec)) host.assetsDir = installed;
    }

    // --- drawing
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<SdlEventSource> windowEvents;
    if (o.headless) {
        renderer = RendererFactory::CreateOffscreen({o.windowWidth, o.windowHeight});
        if (!renderer) {
            Say("cannot make the offscreen frame");
            return 1;
        }
    } else {
        WindowOptions w;
        w.width = o.windowWidth;
        w.height = o.windowHeight;
        w.software = o.softwareRender;
        WindowOpenResult opened = RendererFactory::OpenWindow(w);
        if (!opened.renderer) {
            if (opened.noDisplay) {
                Say(opened.error + "; try --headless");
                return 2;
            }
            Say("cannot open the window: " + opened.error);
            return 1;
        }
        renderer = std::move(opened.renderer);
        windowEvents = std::make_unique<SdlEventSource>();
        const Vector2Int px = renderer->OutputSize();
        windowEvents->pixelScale = static_cast<float>(px.x) / static_cast<float>(o.windowWidth);
        windowEvents->outputSize = {static_cast<float>(px.x), static_cast<float>(px.y)};
    }
    const Vector2Int px = renderer->OutputSize();
    engine.screenSize = {static_cast<float>(px.x), static_cast<float>(px.y)};
    device->SetScreenCapture([&renderer]() -> Device::Png {
        auto image = renderer->Capture();
        if (!image) return {};
        return Png::Encode(*image).value_or(Device::Png{});
    });

    // --- storage, sound, analytics, ads
    if (std::error_code ec; !std::filesystem::is_directory(host.assetsDir / "sound", ec))
        Log::Warning("No sound clips in " + (host.assetsDir / "sound").string() + ": the game plays without sound");
    std::unique_ptr<KeyValueStore> store = OpenSqliteStore(data / "store.sqlite");
    host.store = store.get();
    std::unique_ptr<AudioDevice> audio =
        AudioFactory::Create(o.headless ? AudioBackend::Silent : AudioBackend::Sdl, host.assetsDir / "sound",
                             [&engine] { return engine.clock.unscaledTime; });
    host.audio = audio.get();
    auto recorder = std::make_shared<RecordingSink>();
    Analytics::SetSink(std::make_shared<TeeSink>(
        std::make_shared<JsonLinesSink>(data, [] { return std::chrono::system_clock::now(); }), recorder));

    SimulatedAdsSetup adsSetup;
    std::shared_ptr<ManualAdScheduler> adsClock;
    std::shared_ptr<AdPresenter> presenter;
    if (o.headless) {
        // Replays must not depend on the wall clock: ads run on the engine's time.
        adsSetup.options.deterministic = true;
        adsClock = std::make_shared<ManualAdScheduler>();
        adsSetup.scheduler = adsClock;
        presenter = std::make_shared<HeadlessAdPresenter>();
    } else {
        presenter = std::make_shared<UiAdPresenter>();
        adsSetup.toMainThread = [&engine](std::function<void()> fn) { engine.PostToMainThread(std::move(fn)); };
    }
    adsSetup.presenter = presenter;
    adsSetup.options.seed = o.seed;
    std::optional<AdsBackend> ads = AdsFactory::Create(o.ads, adsSetup, why);
    if (!ads) {
        Say(why);
        return 2;
    }
    host.ads = ads->sdk.get();
    host.adsFallback = ads->fallback.get();

    // --- input, scenes and the draw hook
    AppEvents events;
    events.window = windowEvents.get();
    events.store = store.get();
    events.clock = &engine.clock;
    engine.SetEventSource(&events);

    scenes::RegisterScenes(engine);
    const std::string first = o.scene.empty() ? scenes::FirstScene() : o.scene;
    if (!engine.HasScene(first)) {
        Say("there is no scene \"" + first + "\"");
        return 2;
    }
    DrawList drawList;
    Subscription drawHook = engine.AddFrameHook(FramePhase::Draw, [&] {
        BuildDrawList(engine, drawList);
        renderer->Draw(drawList);
    });
    engine.LoadScene(first);

    GameDump dump(recorder);
    ScriptWorld world;
    world.canvasToScreen = [](Vector2 c) { return CanvasScaler::CanvasToScreen(c); };
    world.unscaledTime = [&engine] { return engine.clock.unscaledTime; };
    world.findCell = [](int x, int y) { return scenes::CellScreenPosition(x, y); };
    world.findButton = [&engine](const std::string& action, std::optional<int> id) {
        return GameDump::FindButton(engine, action, id);
    };
    world.screenshot = [&renderer](const std::string& path) -> std::string {
        auto image = renderer->Capture();
        if (!image) return "nothing has been drawn yet";
        return Png::Save(*image, path) ? "" : "cannot write the picture";
    };
    world.dump = [&](const std::string& path) -> std::string {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write the file";
        out << dump.Build(engine).dump(2) << "\n";
        return out ? "" : "cannot write the file";
    };
    std::unique_ptr<ScriptRunner> runner;
    if (!o.script.empty()) {
        KSound::RecordPlayed(true);  // the dumps' "sounds": kept only while a script runs
        runner = std::make_unique<ScriptRunner>(std::move(script), world, events.scripted);
    }

    // --- the frame loop
    int exitCode = 0;
    long frames = 0;
    auto last = std::chrono::steady_clock::now();
    const double frameSeconds = 1.0 / std::max(1, engine.targetFrameRate > 0 ? engine.targetFrameRate : 60);
    while (true) {
        if (runner) {
            const ScriptRunner::State s = runner->BeforeFrame();
            if (s == ScriptRunner::State::Failed) {
                Say(o.script + ": " + runner->error());
                exitCode = ScriptRunner::kFailureExitCode;
                break;
            }
            if (s == ScriptRunner::State::Quit) break;
            if (s == ScriptRunner::State::Finished) {
                runner.reset();
                if (o.headless && o.frames < 0) break;  // a replay ends with its script
            }
        }
        double dt = kHeadlessStep;
        if (!o.headless) {
            const auto now = std::chrono::steady_clock::now();
            dt = std::min(kLongestFrame, std::chrono::duration<double>(now - last).count());
            last = now;
        }
        engine.Step(dt);
        if (engine.clock.unscaledTime - events.lastInput >= kQuietInput) store->OnIdle();
        if (adsClock) adsClock->AdvanceBy(dt);
        presenter->Tick(dt);
        renderer->Present();
        ++frames;
        if (engine.QuitRequested()) break;
        if (o.headless && o.frames >= 0 && frames >= o.frames) break;
        if (!o.headless) {
            // Sleep for the rest of the frame, waking early for input.
            const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - last).count();
            const int waitMs = static_cast<int>((frameSeconds - spent) * 1000);
            if (waitMs > 0) SdlEventSource::WaitForEvent(waitMs);
        }
    }
    engine.SendApplicationQuit();
    store->Flush();
    Log::Info("Mirabloc Puzzle ends after " + std::to_string(frames) + " frames");
    return exitCode;
}
