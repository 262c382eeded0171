#include "app/App.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "app/AppEvents.h"
#include "app/Backends.h"
#include "app/FramePacing.h"
#include "app/Bot.h"
#include "app/Recording.h"
#include "platform/clock/virtual/VirtualWallClock.h"
#include "app/GameDump.h"
#include "app/Script.h"
#include "app/SdlEventSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/sdl/Png.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/DrawList.h"
#include "scenes/BoardGeometry.h"
#include "scenes/FpsLabel.h"
#include "scenes/Scenes.h"
#include "services/Accessibility.h"
#include "services/KSound.h"
#include "services/KTimer.h"
#include "screens/LanguageController.h"

namespace {
constexpr double kHeadlessStep = 1.0 / 60;
constexpr double kQuietInput = 1.5;  // no input for this long: the store may fold its log

void Say(const std::string& text) { std::fprintf(stderr, "mirabloc: %s\n", text.c_str()); }

// What a script may look up and do in the running game.
ScriptWorld MakeScriptWorld(Engine& engine, Renderer& renderer, GameDump& dump, const AppBackends& backends) {
    ScriptWorld world;
    world.moveClock = [&backends](double seconds) -> std::string {
        auto moved = backends.MoveClock(seconds);
        return moved ? "" : moved.Why();
    };
    world.canvasToScreen = [](Vector2 c) { return CanvasScaler::CanvasToScreen(c); };
    world.windowed = backends.virtualClock == nullptr;  // a window reads the system clock and steps with it
    world.unscaledTime = [&engine] { return engine.clock.unscaledTime; };
    world.findCell = [](int x, int y) { return scenes::CellScreenPosition(x, y); };
    world.findButton = [&engine](const std::string& action, std::optional<int> id) {
        return GameDump::FindButton(engine, action, id);
    };
    world.findObject = [&engine](const std::string& name) { return GameDump::FindObject(engine, name); };
    world.screenshot = [&renderer](const std::string& path) -> std::string {
        auto image = renderer.Capture();
        if (!image) return "nothing has been drawn yet";
        return Png::Save(*image, path) ? "" : "cannot write the picture";
    };
    world.dump = [&engine, &dump](const std::string& path) -> std::string {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write the file";
        out << dump.Build(engine).dump(2) << "\n";
        return out ? "" : "cannot write the file";
    };
    return world;
}

double FrameSeconds(int targetFrameRate) { return 1.0 / (targetFrameRate > 0 ? targetFrameRate : 60); }

// The frame loop of a run: a fixed step headless, the wall clock's in a window.
struct FrameLoop {
    const AppOptions& o;
    Engine& engine;
    AppBackends& backends;
    AppAds& ads;
    AppEvents& events;
    std::unique_ptr<ScriptRunner> runner;
    long frames = 0;
    double clockCarryMs = 0;              // headless: the part of a millisecond the virtual clock still owes
    double plannedWait = 0;               // window: the wall seconds the last frame meant to wait (idle)
    double storeIdleSince = -1;           // the last input after which the store heard of an idle moment
    long idleWaits = 0;                   // window: the waits longer than a frame (for the log)
    SessionRecorder* recorder = nullptr;  // --record
    bot::Bot* bot = nullptr;              // --bot

    // Headless, the wall clock goes with the frames' fixed steps (and the script's moves), as
    // time goes by in a window: deterministic, and a timer's load mid-run finds the time that
    // passed since its save.
    void AdvanceVirtualClock(double dt) {
        if (!backends.virtualClock) return;
        clockCarryMs += dt * 1000;
        const double whole = std::floor(clockCarryMs);
        clockCarryMs -= whole;
        backends.virtualClock->Advance(static_cast<std::int64_t>(whole));
    }

    // The frames until a quit, the script's end (headless) or its failure; the exit code.
    int Run() {
        auto last = std::chrono::steady_clock::now();
        while (true) {
            if (bot) {
                const bot::Bot::State s = bot->BeforeFrame();
                if (s == bot::Bot::State::Failed) {
                    Say(bot->error());
                    return bot::Bot::kFailureExitCode;
                }
                if (s == bot::Bot::State::Done) return 0;
            }
            if (runner) {
                const ScriptRunner::State s = runner->BeforeFrame();
                if (s == ScriptRunner::State::Failed) {
                    Say(o.script + ": " + runner->error());
                    return ScriptRunner::kFailureExitCode;
                }
                if (s == ScriptRunner::State::Quit) return 0;
                if (s == ScriptRunner::State::Finished) {
                    runner.reset();
                    if (o.headless && o.frames < 0) return 0;  // a replay ends with its script
                }
            }
            double dt = runner ? runner->step() : kHeadlessStep;
            if (!o.headless) {
                const auto now = std::chrono::steady_clock::now();
                dt = pacing::StepSeconds(std::chrono::duration<double>(now - last).count(), plannedWait);
                last = now;
            }
            if (recorder) recorder->BeginFrame(dt);
            engine.Step(dt);
            if (recorder) recorder->EndFrame();
            AdvanceVirtualClock(dt);
            if (engine.clock.unscaledTime - events.lastInput >= kQuietInput) {
                backends.store->OnIdle();
                storeIdleSince = events.lastInput;
            }
            ads.Tick(dt);
            backends.renderer->Present();
            ++frames;
            if (engine.QuitRequested()) return 0;
            if (o.headless && o.frames >= 0 && frames >= o.frames) return 0;
            if (!o.headless) {
                // Sleep for the rest of the frame, or while nothing moves until the next
                // deadline (app/FramePacing.h), waking early for input. The game may change
                // its frame rate at any time: it is read every frame.
                pacing::AfterFrame f;
                f.frameSeconds = FrameSeconds(engine.targetFrameRate);
                f.spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - last).count();
                f.now = engine.clock.unscaledTime;
                f.lastInput = events.lastInput;
                f.pointerHeld = std::any_of(engine.Input().Pointers().begin(), engine.Input().Pointers().end(),
                                            [](const PointerState& p) { return p.held; });
                f.frameChanged = backends.renderer->LastFrameChanged() || ads.Showing();
                f.deadline = engine.NextWakeDeadline();
                // A script or the bot keeps the full rate: their waits and frame counts stay
                // what they say (the bot waits a frame at a time for the game to settle).
                const bool driven = runner != nullptr || bot != nullptr;
                f.engineBusy = f.deadline <= f.now || driven;
                f.storeIdleAt = storeIdleSince == events.lastInput ? -1 : events.lastInput + kQuietInput;
                f.hidden = events.hidden && !driven;
                const pacing::Plan plan = pacing::PlanWait(f);
                plannedWait = plan.idle ? plan.waitSeconds + f.spent : 0;
                if (plan.idle && plan.waitSeconds > f.frameSeconds) ++idleWaits;
                // Whole milliseconds, rounded up: a deadline is reached, never just missed.
                const int waitMs = static_cast<int>(std::ceil(plan.waitSeconds * 1000));
                if (waitMs > 0) SdlEventSource::WaitForEvent(waitMs);
            }
        }
    }
};
}  // namespace

// Draws a seed for a run that must be replayable but was given none.
uint32_t FreshSeed() {
    std::random_device entropy;
    uint32_t seed = 0;
    while (seed == 0) seed = entropy();
    return seed;
}

int RunApp(const AppOptions& given) {
    AppOptions o = given;
    // The script first: a bad one should not cost a window.
    std::vector<ScriptCommand> script;
    if (!o.script.empty()) {
        auto parsed = LoadScript(o.script);
        if (!parsed) {
            Say(o.script + ": " + parsed.Why());
            return ScriptRunner::kFailureExitCode;
        }
        script = std::move(parsed).Value();
    }
    // A recording's header: the recorded run's settings.
    const ScriptHeader header = ReadScriptHeader(script);
    if (auto applied = ApplyScriptHeader(header, o); !applied) {
        Say(o.script + ": " + applied.Why());
        return ScriptRunner::kFailureExitCode;
    }
    // A recorded or soaked run is replayable: it has a seed to write down.
    if (o.seed == 0 && (!o.record.empty() || o.botMoves > 0)) o.seed = FreshSeed();
    if (o.botMoves > 0 && o.scene.empty()) o.scene = "Game";  // the bot plays the board
    std::unique_ptr<SessionRecorder> recorder;
    if (!o.record.empty()) {
        auto opened = SessionRecorder::Open(o.record);
        if (!opened) {
            Say(opened.Why());
            return kUsageExitCode;
        }
        recorder = std::move(opened).Value();
    }

    // Declared before the engine: the store, the sound and the window outlive its teardown.
    AppBackends backends;
    if (auto opened = backends.Open(o); !opened) {
        Say(opened.Why());
        return backends.failureExitCode;
    }
    if (header.wallClockMs && backends.virtualClock)
        backends.virtualClock->Advance(*header.wallClockMs - backends.virtualClock->NowMs());
    if (recorder) {
        // The game reads the wall clock through the recorder from here on.
        recorder->Start(backends.clock->NowMs());
        backends.clock = std::make_unique<RecordedWallClock>(std::move(backends.clock), *recorder);
    }
    AppEvents events;
    events.window = backends.windowEvents.get();
    events.recorder = recorder.get();
    events.store = backends.store.get();

    Engine engine(EngineOptions{o.seed});
    engine.targetFrameRate = o.fps;
    backends.Attach(engine);
    auto ads = AppAds::Open(o, engine);
    if (!ads) {
        Say(ads.Why());
        return 2;
    }
    ads->Attach(engine);
    events.Attach(engine);
    // A hand-over from another thread (an ad's callback) wakes a window waiting for input.
    if (!o.headless) engine.SetWakeHandler(&SdlEventSource::Wake);

    // --- scenes and the draw hook
    scenes::RegisterScenes(engine);
    const std::string first = o.scene.empty() ? scenes::FirstScene() : o.scene;
    if (!engine.HasScene(first)) {
        Say("there is no scene \"" + first + "\"");
        return 2;
    }
    DrawList drawList;
    Subscription drawHook = engine.AddFrameHook(FramePhase::Draw, [&] {
        BuildDrawList(engine, drawList);
        backends.renderer->Draw(drawList);
    });
    scenes::SetFpsLabelShown(o.fpsLabel);  // --fps-label: the Game scene shows the frame rate
    Accessibility::Load();                 // the stored options shape the first scene's look and texts
    engine.LoadScene(first);
    if (recorder)
        recorder->WriteHeader({o.seed, static_cast<int>(engine.screenSize.x), static_cast<int>(engine.screenSize.y),
                               first, LanguageController::Language(), o.ads});
    // The named timers live across scenes: made once here, beside the first scene (a
    // scene that brings its own copy later sees it remove itself).
    KTimer::CreateGameTimers();

    GameDump dump(backends.recorder);
    FrameLoop loop{o, engine, backends, *ads, events, nullptr};
    if (!o.script.empty()) {
        KSound::RecordPlayed(true);  // the dumps' "sounds": kept only while a script runs
        loop.runner = std::make_unique<ScriptRunner>(
            std::move(script), MakeScriptWorld(engine, *backends.renderer, dump, backends), events.scripted);
    }
    std::unique_ptr<bot::Bot> soak;
    if (o.botMoves > 0) {
        const std::string failureDump = o.dumpAtExit.empty() ? "mirabloc-bot-failure.json" : o.dumpAtExit;
        soak =
            std::make_unique<bot::Bot>(engine, events.scripted, o.botMoves, o.seed,
                                       MakeScriptWorld(engine, *backends.renderer, dump, backends).dump, failureDump);
        loop.bot = soak.get();
        if (!o.confirmFile.empty()) {
            if (auto opened = soak->ConfirmTo(o.confirmFile); !opened) {
                Say(opened.Why());
                return kUsageExitCode;
            }
        }
    }
    loop.recorder = recorder.get();
    const int exitCode = loop.Run();
    if (recorder)
        recorder->Finish(exitCode == 0 ? "the run ended"
                                       : "the run stopped with exit code " + std::to_string(exitCode));
    if (soak && exitCode == 0) std::fprintf(stdout, "%s", soak->Report().c_str());
    if (!o.dumpAtExit.empty() && !(soak && exitCode == bot::Bot::kFailureExitCode)) {
        const std::string err = MakeScriptWorld(engine, *backends.renderer, dump, backends).dump(o.dumpAtExit);
        if (!err.empty()) Say("--dump-at-exit " + o.dumpAtExit + ": " + err);
    }
    engine.SendApplicationQuit();
    backends.store->Flush();
    Log::Info("Mirabloc Puzzle ends after " + std::to_string(loop.frames) + " frames" +
              (o.headless ? std::string() : ", " + std::to_string(loop.idleWaits) + " of them idle waits"));
    return exitCode;
}
