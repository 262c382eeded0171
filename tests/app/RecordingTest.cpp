// The recorder's file read back by the script driver gives the game the same run: the same
// events in the same frames, the same frame deltas, and the wall clock the game read at each
// frame where it read it; and a frame's readings are one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "app/Recording.h"
#include "app/Script.h"
#include "support/TempFolder.h"

namespace {
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Same(const InputEvent& a, const InputEvent& b) {
    return a.type == b.type && a.pointerId == b.pointerId && a.position == b.position && a.text == b.text &&
        a.width == b.width && a.height == b.height && a.key == b.key;
}

// As the headless frame loop moves its virtual clock.
struct ReplayClock {
    std::int64_t ms;
    double carry = 0;
    void Frame(double dt) {
        carry += dt * 1000;
        const double whole = std::floor(carry);
        carry -= whole;
        ms += static_cast<std::int64_t>(whole);
    }
};
}  // namespace

TEST(Recording, ItsScriptGivesTheGameTheSameEventsDeltasAndClockReadingsFrameByFrame) {
    TempFolder dir("recording");
    const auto path = dir.Path() / "run.txt";
    constexpr std::int64_t kStart = 1'750'000'000'123;
    constexpr int kFrames = 600;
    std::mt19937 rng(42);

    // The recorded run: a window's uneven deltas, events of every kind, several in a frame
    // and none for stretches, and a system clock that jumps (a stay in the background).
    std::vector<std::vector<InputEvent>> events(kFrames);
    std::vector<double> deltas(kFrames);
    std::vector<std::optional<std::int64_t>> readings(kFrames);
    {
        auto opened = SessionRecorder::Open(path.string());
        ASSERT_TRUE(opened) << opened.Why();
        SessionRecorder& rec = **opened;
        rec.Start(kStart);
        EXPECT_EQ(rec.ReadClock(kStart + 999), kStart) << "until the first frame the game reads the start";
        rec.WriteHeader({77, 540, 960, "Game", "en", "simulated"});
        std::int64_t system = kStart;
        for (int f = 0; f < kFrames; ++f) {
            deltas[f] = f % 5 == 0 ? 1.0 / 60 : 0.01 + 0.001 * static_cast<double>(rng() % 17) / 3.0;
            rec.BeginFrame(deltas[f]);
            if (f % 9 < 3) {
                const int n = 1 + static_cast<int>(rng() % 3);
                for (int i = 0; i < n; ++i) {
                    const auto type = static_cast<InputEventType>(rng() % 10);
                    InputEvent e{type, 0, {}, {}, 0, 0};
                    if (type <= InputEventType::PointerUp) {
                        e.pointerId = static_cast<int>(rng() % 3);
                        e.position = {static_cast<float>(rng() % 5400) / 10.0f,
                                      static_cast<float>(rng() % 960) + 0.25f};
                    }
                    if (type == InputEventType::Text) e.text = i % 2 ? "a # b\n" : "\b";
                    if (type == InputEventType::Key) e.key = NamedKeys()[rng() % NamedKeys().size()];
                    if (type == InputEventType::Resize) {
                        e.width = 600;
                        e.height = 1000;
                    }
                    events[f].push_back(e);
                    rec.Input(e);
                }
            }
            system +=
                static_cast<std::int64_t>(deltas[f] * 1000) + (f == 300 ? 3'600'000 : 0) - (f == 450 ? 120'000 : 0);
            if (f % 13 == 4 || f == 301 || f == 451) {
                readings[f] = rec.ReadClock(system);
                EXPECT_EQ(*readings[f], system);
                EXPECT_EQ(rec.ReadClock(system + 7), system) << "one reading a frame";
            }
            rec.EndFrame();
        }
        rec.Finish("the test ended");
    }

    auto parsed = ParseScript(Read(path));
    ASSERT_TRUE(parsed) << parsed.Why();
    const ScriptHeader h = ReadScriptHeader(*parsed);
    EXPECT_EQ(h.seed, 77u);
    EXPECT_EQ(h.wallClockMs, kStart);
    ReplayClock clock{*h.wallClockMs};
    ScriptedEventSource source;
    ScriptWorld world;
    world.unscaledTime = [] { return 0.0; };
    world.moveClock = [&clock](double s) {
        clock.ms += std::llround(s * 1000);
        return std::string();
    };
    ScriptRunner runner(std::move(parsed).Value(), world, source);
    for (int f = 0; f < kFrames; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        ASSERT_EQ(runner.BeforeFrame(), ScriptRunner::State::Running) << runner.error();
        EXPECT_EQ(runner.step(), deltas[f]);
        std::vector<InputEvent> got;
        source.Poll(got);
        ASSERT_EQ(got.size(), events[f].size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(Same(got[i], events[f][i])) << i;
        if (readings[f]) { EXPECT_EQ(clock.ms, *readings[f]); }
        clock.Frame(runner.step());
    }
    EXPECT_EQ(runner.BeforeFrame(), ScriptRunner::State::Finished) << "the replay stops where the run did";
}

TEST(Recording, ARunThatEndsWithoutFinishingStillReplaysItsLastInput) {
    TempFolder dir("recording-crash");
    const auto path = dir.Path() / "crash.txt";
    {
        auto opened = SessionRecorder::Open(path.string());
        ASSERT_TRUE(opened) << opened.Why();
        SessionRecorder& rec = **opened;
        rec.Start(0);
        rec.WriteHeader({1, 540, 960, "Game", "en", "simulated"});
        for (int f = 0; f < 10; ++f) {
            rec.BeginFrame(1.0 / 60);
            if (f == 6) rec.Input({InputEventType::PointerDown, 0, {10, 20}, {}, 0, 0});
            rec.EndFrame();
        }
        rec.BeginFrame(1.0 / 60);  // the crash comes in this frame: no EndFrame, no Finish
    }
    auto parsed = ParseScript(Read(path));
    ASSERT_TRUE(parsed) << parsed.Why();
    ScriptedEventSource source;
    ScriptWorld world;
    world.unscaledTime = [] { return 0.0; };
    ScriptRunner runner(std::move(parsed).Value(), world, source);
    int downAt = -1;
    for (int f = 0; f < 10 && runner.BeforeFrame() == ScriptRunner::State::Running; ++f) {
        std::vector<InputEvent> got;
        source.Poll(got);
        if (!got.empty()) downAt = f;
    }
    EXPECT_EQ(downAt, 6) << "the press before the crash is replayed in its frame";
}
