// The wall-clock seam's promises (WallClock.h), run against every backend, and what only
// the virtual clock does: stand still, move by whole milliseconds either way, stay in range.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock/system/SystemWallClock.h"
#include "platform/clock/virtual/VirtualWallClock.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"

namespace {
// One clock implementation under test. The name serves twice: as the text BackendName() must
// return and as the suffix of the generated test name, so it may hold only letters, digits and
// underscores. The factory gives each test a fresh clock.
struct Backend {
    std::string name;
    std::function<std::unique_ptr<WallClock>()> make;
};

class WallClockContract : public ::testing::TestWithParam<Backend> {};

TEST_P(WallClockContract, ReadingsAreUtcMillisecondsThatDoNotGoBackOnTheirOwn) {
    auto clock = GetParam().make();
    EXPECT_EQ(std::string(clock->BackendName()), GetParam().name);
    // Somewhere after 2020-01-01 and before 2200-01-01, in milliseconds (not seconds or
    // microseconds since the epoch, not another origin).
    constexpr std::int64_t k2020 = 1'577'836'800'000, k2200 = 7'258'118'400'000;
    std::int64_t last = clock->NowMs();
    EXPECT_GT(last, k2020);
    EXPECT_LT(last, k2200);
    // Equal neighbours are allowed: the virtual clock does not move at all, and two quick readings
    // of the system clock often fall into the same millisecond.
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t now = clock->NowMs();
        ASSERT_GE(now, last) << "reading " << i;
        last = now;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, WallClockContract,
                         ::testing::Values(Backend{"system", [] { return std::make_unique<SystemWallClock>(); }},
                                           Backend{"virtual", [] { return std::make_unique<VirtualWallClock>(); }}),
                         [](const auto& info) { return info.param.name; });

TEST(SystemWallClock, FollowsTheSystemsUtcClock) {
    SystemWallClock clock;
    // The reading is bracketed by two samples of the system clock, cut to whole milliseconds. The
    // bounds are inclusive because all three can land in the same millisecond.
    const auto before =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::int64_t reading = clock.NowMs();
    const auto after =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    EXPECT_GE(reading, before);
    EXPECT_LE(reading, after);
}

TEST(VirtualWallClock, StandsStillUnlessMovedAndMovesExactlyAsTold) {
    VirtualWallClock clock;
    EXPECT_EQ(clock.NowMs(), VirtualWallClock::kDefaultStartMs);
    EXPECT_EQ(VirtualWallClock::kDefaultStartMs, 1'704'067'200'000) << "2024-01-01 00:00:00 UTC, as documented";

    constexpr std::int64_t kStart = VirtualWallClock::kDefaultStartMs;
    constexpr std::int64_t kLimit = VirtualWallClock::kLimitMs;
    // One step of a sequence played on a single clock: each expected value builds on where the
    // step before left it, so the order matters.
    struct Step {
        const char* what;
        std::function<void(VirtualWallClock&)> move;
        std::int64_t expected;
    };
    // From the start, +600'000 and +1 give +600'001, and an hour back (-3'600'000) gives
    // -2'999'999. Set(42) drops that history, and -100 from there is -58, so negative instants are
    // valid. The last three steps pin the ends: moving by INT64_MAX from the limit would overflow
    // a plain addition, yet the clock must stay at kLimit, and INT64_MIN must stop at -kLimit.
    const std::vector<Step> steps{
        {"nothing moves it", [](VirtualWallClock&) {}, kStart},
        {"ten minutes on", [](VirtualWallClock& c) { c.Advance(600'000); }, kStart + 600'000},
        {"one millisecond on", [](VirtualWallClock& c) { c.Advance(1); }, kStart + 600'001},
        {"set back an hour", [](VirtualWallClock& c) { c.Advance(-3'600'000); }, kStart - 2'999'999},
        {"set to an instant", [](VirtualWallClock& c) { c.Set(42); }, 42},
        {"before the epoch", [](VirtualWallClock& c) { c.Advance(-100); }, -58},
        {"far past the limit", [](VirtualWallClock& c) { c.Set(INT64_MAX); }, kLimit},
        {"further on stays at it", [](VirtualWallClock& c) { c.Advance(INT64_MAX); }, kLimit},
        {"far back stays at minus it", [](VirtualWallClock& c) { c.Advance(INT64_MIN); }, -kLimit},
    };
    for (const Step& s : steps) {
        s.move(clock);
        EXPECT_EQ(clock.NowMs(), s.expected) << s.what;
        // Catches a clock that moves by being read.
        EXPECT_EQ(clock.NowMs(), s.expected) << s.what << ": a second reading is the same";
    }
}

TEST(VirtualWallClock, StartsAtTheInstantTheRunGives) { EXPECT_EQ(VirtualWallClock(1'000'000).NowMs(), 1'000'000); }

TEST(HostClock, TheQuietStandInIsAVirtualClockStandingStillAtItsStart) {
    Engine engine(EngineOptions{1});
    WallClock& clock = Host::Clock();
    EXPECT_STREQ(clock.BackendName(), "virtual");
    EXPECT_EQ(clock.NowMs(), VirtualWallClock::kDefaultStartMs);
    // A clock driven by engine steps would have left its start value after these ten.
    for (int i = 0; i < 10; ++i) engine.Step(1.0);
    EXPECT_EQ(Host::Clock().NowMs(), VirtualWallClock::kDefaultStartMs) << "engine time does not move it";

    VirtualWallClock own(5);
    Host::Get().clock = &own;
    // Compares addresses, not readings: Host must hand out this very object, not a copy or another
    // clock with the same time.
    EXPECT_EQ(&Host::Clock(), &own) << "a clock the run sets is the one handed out";
}
}  // namespace
