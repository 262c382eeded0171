// The named timers: counting on game time, stopping when full, the catch-up for the time
// the app was away (through the wall clock), what a first start, a clock set back and a
// damaged stored time give, and storing a taken gift at once.
#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock/virtual/VirtualWallClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/host/Host.h"
#include "platform/store/memory/MemoryStore.h"
#include "services/KTimer.h"

namespace {
constexpr double kDt = 1.0 / 60;
// The same step as a float, the type of the expected times.
constexpr float kFrame = static_cast<float>(kDt);

// "gift" as the game has it, with a maximum, and "ingame", a timer that only counts
// while the game runs.
std::vector<Tmr> TwoTimers(float giftMax = 900, bool giftStartsFull = false) {
    std::vector<Tmr> list(2);
    list[0].nameTimer = "gift";
    list[0].maxTime = giftMax;
    list[0].isStartMaxTimer = giftStartsFull;
    list[1].nameTimer = "ingame";
    list[1].isOnlyInGame = true;
    // Above anything this timer reaches in the cases below, so it is never expected to be full.
    list[1].maxTime = 1000;
    return list;
}

// One device: a store and a wall clock that outlive engine runs (app starts).
struct Device {
    MemoryStore store;
    VirtualWallClock clock;
};

// One engine run (an app start) on the device, with a KTimer in its scene.
class AppRun {
public:
    // The device is held by reference and must outlive the run. Host gets the store and clock
    // before the KTimer is added, and the build scope stays open to the end of the constructor, so
    // the timers are filled in while the object is still being built.
    explicit AppRun(Device& d, std::vector<Tmr> config = TwoTimers()) : engine_(EngineOptions{1}) {
        Host::Get().store = &d.store;
        Host::Get().clock = &d.clock;
        engine_.RegisterScene("Game", [] {});
        engine_.LoadScene("Game");
        Engine::BuildScope scope;
        GameObject* obj = GameObject::Create("KTimer", nullptr);
        timer_ = obj->AddComponent<KTimer>();
        timer_->timers = std::move(config);
    }
    // Sent while the engine and its timer are still alive, because the quit is what stores the
    // timers; leaving a run's scope therefore counts as closing the app.
    ~AppRun() { engine_.SendApplicationQuit(); }

    KTimer& timer() { return *timer_; }
    // Dereferenced without a check, so the run's configuration must contain this name.
    Tmr& gift() { return *timer_->GetTimer("gift"); }
    Tmr& ingame() { return *timer_->GetTimer("ingame"); }
    Engine& engine() { return engine_; }
    void Seconds(double s) {
        // Rounded to whole frames: 0.25 s is 15 steps and one kDt is exactly 1.
        for (long n = std::lround(s / kDt); n > 0; --n) engine_.Step(kDt);
    }

private:
    Engine engine_;
    KTimer* timer_ = nullptr;
};

// What a timer should show at the end of a case. A tolerance of 0 demands the exact value; 30 plus
// half a frame, give or take half a frame, accepts 30 up to one frame over.
struct Expect {
    float time;
    float tolerance;
    bool off;
};

TEST(KTimer, CountsCatchesUpAndStoresAsOneTableOfCases) {
    // 2024-01-01 00:00 UTC in the timers' own count (from 08:00 on 1970-01-01).
    const double startReading = VirtualWallClock::kDefaultStartMs - KTimer::kOriginMs;
    // Stored times are in milliseconds, so 600'000 is ten minutes. The cases that append ".5" or
    // ",5" add half a millisecond, far inside their tolerance of 0.01 s.
    const std::string tenMinutesAgo = KTimer::FormatStoredTime(startReading - 600'000);
    struct Case {
        const char* what;
        std::function<void(Device&)> before;  // the device before the run (store, clock)
        std::function<void(AppRun&)> play;    // in the run
        Expect gift, ingame;
        // Rows that leave out the last field get the default pair of timers with a gift maximum of
        // 900.
        std::vector<Tmr> config = TwoTimers();
    };
    // About 1.7 billion seconds, where neighbouring floats are 128 apart; that is why the case
    // using it allows 256. The catch-up is not cut at the maximum either: the gift's time ends far
    // above 900, and it is off.
    const float sinceOrigin = static_cast<float>(startReading / 1000);
    const std::vector<Case> cases{
        {"one second of frames at time scale 1",
         nullptr,
         [](AppRun& r) { r.Seconds(1); },
         {1, 1e-3f, false},
         {1, 1e-3f, false}},
        {"time scale 0 (a window open): the timers stand still",
         nullptr,
         [](AppRun& r) {
             // Frames still run, 300 of them, but none adds game time.
             r.engine().SetTimeScale(0);
             r.Seconds(5);
         },
         {0, 0, false},
         {0, 0, false}},
        {"a full timer stops with less than a frame of overshoot",
         nullptr,
         [](AppRun& r) { r.Seconds(45); },
         {30 + kFrame / 2, kFrame / 2, true},
         {45, 1e-2f, false},
         TwoTimers(30)},
        {"quit at 100 s, started 10 minutes later: 700 s (100 s when only in game)",
         [](Device& d) {
             {
                 // The inner scope ends this run, and so stores the timers, before the clock moves
                 // on. The next run then finds 100 s plus 600 s away, or 700; the timer marked
                 // only in game stays at 100.
                 AppRun first(d);
                 first.timer().SetTimer("gift", 100);
                 first.timer().SetTimer("ingame", 100);
             }  // the quit stores the timers
             d.clock.Advance(600'000);
         },
         [](AppRun&) {},
         {700, 1e-3f, false},
         {100, 0, false}},
        {"the app in the background for 10 minutes: the same catch-up on resume",
         nullptr,
         [](AppRun& r) {
             r.timer().SetTimer("gift", 100);
             r.timer().SetTimer("ingame", 100);
             r.engine().SendApplicationPause(true);
             // Host hands out the clock by its general type; the cast holds because AppRun
             // installed the device's virtual clock. It must move between the pause and the
             // resume, since that gap is what the resume adds.
             static_cast<VirtualWallClock&>(Host::Clock()).Advance(600'000);
             r.engine().SendApplicationPause(false);
         },
         {700, 1e-3f, false},
         {100, 0, false}},
        {"the clock set back an hour: no catch-up, nothing goes backwards",
         [](Device& d) {
             {
                 AppRun first(d);
                 first.timer().SetTimer("gift", 100);
             }
             // A negative advance, so the stored time now lies an hour ahead of the clock. The
             // difference is taken as 0 and the gift keeps its 100 s.
             d.clock.Advance(-3'600'000);
         },
         [](AppRun& r) { EXPECT_EQ(r.timer().deltaTime, 0.0f); },
         {100, 0, false},
         {0, 0, false}},
        {"a first start: no catch-up, configured times kept, a start-full timer full at once",
         nullptr,
         [](AppRun& r) { EXPECT_EQ(r.timer().deltaTime, 0.0f); },
         {900, 0, true},
         {0, 0, false},
         TwoTimers(900, true)},
        {"a stored time that does not parse: the catch-up runs from the clock's origin",
         [](Device& d) { d.store.SetString("last_timer", "yesterday"); },
         nullptr,
         {sinceOrigin, 256, true},
         {0, 0, false}},
        {"the stored time with a decimal point",
         [&](Device& d) { d.store.SetString("last_timer", tenMinutesAgo + ".5"); },
         nullptr,
         {600, 1e-2f, false},
         {0, 0, false}},
        {"the stored time with a decimal comma (written on a Russian phone)",
         [&](Device& d) { d.store.SetString("last_timer", tenMinutesAgo + ",5"); },
         nullptr,
         {600, 1e-2f, false},
         {0, 0, false}},
        {"a taken gift is stored at once: a later load does not bring it back",
         [](Device& d) { d.store.SetFloat("timer_gift", 900); },
         [](AppRun& r) {
             // The stored 900 equals the maximum, so the timer is full as soon as it is loaded,
             // before any frame.
             ASSERT_TRUE(r.gift().isTimeOff.Value());
             r.Seconds(1);
             r.timer().ResetTimer("gift");
             // Had the reset not written its zero to the store, this load would bring the 900
             // back. The last second then gives the gift 1 s, while the other timer has counted
             // through both.
             r.timer().LoadTimers();  // the shop opens, or the app comes back
             r.Seconds(1);
         },
         {1, 1e-3f, false},
         {2, 1e-3f, false}},
        {"SetMaxTimer below the time: full at once; a reset waits for the next frame",
         [](Device& d) { d.store.SetFloat("timer_gift", 40); },
         [](AppRun& r) {
             // The loaded 40 s is already above the new maximum of 30, so the flag must rise
             // within the call, with no frame stepped.
             r.timer().SetMaxTimer("gift", 30);
             EXPECT_TRUE(r.gift().isTimeOff.Value());
             r.timer().ResetTimer("gift");
             EXPECT_TRUE(r.gift().isTimeOff.Value()) << "a reset leaves isTimeOff to the frame";
             // One frame clears the flag and counts once from zero, hence the expected time of one
             // frame.
             r.Seconds(kDt);
         },
         {kFrame, 1e-6f, false},
         {kFrame, 1e-6f, false},
         TwoTimers(900)},
        {"no maximum: counts on, never off",
         [](Device& d) { d.store.SetFloat("timer_gift", 1000); },
         [](AppRun& r) { r.Seconds(1); },
         {1001, 1e-2f, false},
         {1, 1e-3f, false},
         TwoTimers(-1)},
        {"unknown names: none, nothing changes",
         nullptr,
         [](AppRun& r) {
             // Names are matched with their case, so "Gift" does not find "gift".
             EXPECT_EQ(r.timer().GetTimer("Gift"), nullptr);
             EXPECT_EQ(r.timer().SetTimer("nope", 5), nullptr);
             EXPECT_EQ(r.timer().ResetTimer("nope"), nullptr);
             EXPECT_EQ(r.timer().SetMaxTimer("nope", 5), nullptr);
             // Has to be asked during the run, because the quit at its end stores the timers.
             EXPECT_FALSE(Host::Store().HasKey("timer_gift")) << "a reset of no timer stores nothing";
         },
         {0, 0, false},
         {0, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the run so that it is destroyed after it: the run's quit still writes to
        // this store.
        Device device;
        // An empty std::function converts to false, so rows with nullptr simply skip this step.
        if (c.before) c.before(device);
        AppRun run(device, c.config);
        if (c.play) c.play(run);
        EXPECT_NEAR(run.gift().time.Value(), c.gift.time, c.gift.tolerance);
        EXPECT_EQ(run.gift().isTimeOff.Value(), c.gift.off);
        EXPECT_NEAR(run.ingame().time.Value(), c.ingame.time, c.ingame.tolerance);
        EXPECT_EQ(run.ingame().isTimeOff.Value(), c.ingame.off);
    }
}

// A number format with a decimal comma and points between thousands, as a German device
// has it: 1.704.038.400.250,25.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The characters are group sizes, not digits: the value 3 means groups of three.
    std::string do_grouping() const override { return "\3"; }
};

TEST(KTimer, TheStoredTimeIsWrittenWithAPointWhateverTheDevicesNumberFormat) {
    Device device;
    device.clock.Set(VirtualWallClock::kDefaultStartMs + 250);
    // Set before the run so that streams made during it take on this format. The locale owns the
    // facet and deletes it, so the bare new needs no matching delete.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    {
        AppRun first(device);
        first.timer().SaveTimers();
    }  // and again at the quit
    // The stored reading is a whole number of milliseconds and would show no decimal sign, so a
    // value with a fraction is formatted here as well, still under the comma format.
    const std::string fraction = KTimer::FormatStoredTime(1704038400250.25);
    // Put back before the checks: a failing ASSERT returns at once and would otherwise leave the
    // comma format to later tests.
    std::locale::global(before);
    EXPECT_EQ(fraction, "1704038400250.25");
    const std::string stored = device.store.GetString("last_timer");
    EXPECT_EQ(stored.find(','), std::string::npos) << stored;
    const std::optional<double> read = KTimer::ParseStoredTime(stored);
    ASSERT_TRUE(read.has_value()) << stored;
    // Exact comparison is sound because whole numbers of this size, well below 2^53, are held
    // exactly in a double.
    EXPECT_EQ(*read, VirtualWallClock::kDefaultStartMs + 250 - KTimer::kOriginMs);
}

TEST(KTimer, StoredTimesRoundTripAndDamagedOnesAreRefused) {
    struct Case {
        const char* text;
        // An empty value means the text must be refused. One decimal sign, point or comma, is
        // accepted, as are outer spaces and an exponent; mixed or repeated signs, trailing
        // letters, and nan or inf are not.
        std::optional<double> value;
    } cases[] = {
        {"1675267200000", 1675267200000.0},
        {"1675267200000.25", 1675267200000.25},
        {"1675267200000,25", 1675267200000.25},
        {" 42 ", 42.0},
        {"1.5E+12", 1.5e12},
        {"", std::nullopt},
        {"1,5,0", std::nullopt},
        {"1.234,5", std::nullopt},
        {"12abc", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(KTimer::ParseStoredTime(c.text), c.value) << '"' << c.text << '"';
    // Formatting must keep every digit that matters, as the values have to come back equal and not
    // just near; zero and a negative fraction are included.
    for (double v : {0.0, 1675267200000.0, 1675267200000.5, -3.25})
        EXPECT_EQ(KTimer::ParseStoredTime(KTimer::FormatStoredTime(v)), v) << v;
}

TEST(KTimer, TheFirstOneFoundKeepsWorkingAcrossScenesAndALaterCopyRemovesItself) {
    Device device;
    Engine engine(EngineOptions{1});
    Host::Get().store = &device.store;
    Host::Get().clock = &device.clock;
    // Both scenes build a timer of their own, so loading the second one creates a copy next to the
    // timer that is already running.
    const auto withTimer = [] {
        KTimer* t = GameObject::Create("KTimer", nullptr)->AddComponent<KTimer>();
        t->timers = TwoTimers();
    };
    engine.RegisterScene("Start", withTimer);
    engine.RegisterScene("Game", withTimer);
    engine.LoadScene("Start");
    KTimer* first = KTimer::Inst();
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 60; ++i) engine.Step(kDt);
    engine.LoadScene("Game");
    for (int i = 0; i < 60; ++i) engine.Step(kDt);
    EXPECT_EQ(KTimer::Inst(), first);
    EXPECT_EQ(engine.FindAll<KTimer>().size(), 1u) << "the copy of the second scene is gone";
    // One second in each scene gives 2; a timer that started over with the second scene would show
    // 1.
    EXPECT_NEAR(first->GetTimer("gift")->time.Value(), 2.0f, 1e-3f) << "it counted on through the change";
}

}  // namespace

namespace {

// An idle window steps only when a shown "mm:ss" changes: the next whole second of the
// count, or of the time left when the maximum has a fraction.
TEST(KTimer, AskForAStepWhenTheShownSecondsChange) {
    struct Case {
        const char* name;
        float giftMax;
        double counted;  // seconds counted before asking
        // After 0.25 s of 900.5 the time left is 900.25, which reaches a whole second in 0.25 s,
        // sooner than the count reaches 1 in 0.75 s. With a whole maximum both change together, so
        // 0.75 s is left.
        double after;    // expected game seconds to the next step; -1: none
    };
    const Case cases[] = {
        {"whole maximum", 900, 0.25, 0.75},
        {"maximum with a fraction", 900.5f, 0.25, 0.25},
        {"full: nothing counts", 0.5f, 1.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device device;
        std::vector<Tmr> one = TwoTimers(c.giftMax);
        // The other timer would go on counting and ask for steps of its own, hiding that a full
        // gift asks for none.
        one.resize(1);  // the gift alone
        AppRun run(device, std::move(one));
        run.Seconds(c.counted);
        Engine& e = run.engine();
        const double deadline = e.NextWakeDeadline();
        if (c.after < 0) {
            EXPECT_EQ(deadline, Engine::kNoWake);
            continue;
        }
        // The deadline is a point on the unscaled clock, so the current reading is taken off to
        // get the wait. At time scale 1 that equals game seconds.
        EXPECT_NEAR(deadline - e.clock.unscaledTime, c.after, 0.01);
        e.SetTimeScale(0);  // a window open: the timers stand still, so nothing is due
        e.Step(1.0 / 60);
        EXPECT_EQ(e.NextWakeDeadline(), Engine::kNoWake);
    }
}

}  // namespace
