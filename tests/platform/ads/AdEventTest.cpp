/*
 * Checks how AdEvent treats handlers that change it while it is being raised, which thread
 * handlers run on, and how AdRequestBuilder gathers test devices.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRequest.h"

TEST(AdEventTest, HandlersRunInOrderAndChangesDuringARaiseAreSafe) {
    AdEvent event;
    std::vector<std::string> calls;
    AdEvent::Id oneShot = 0;
    AdEvent::Id removedByFirst = 0;
    // In the first raise this handler removes the third before its turn and adds one that waits
    // for the next raise. In the second it removes the same id again, which has no effect, and
    // adds another that again does not run yet.
    event.Add([&] {
        calls.push_back("first");
        event.Remove(removedByFirst);
        event.Add([&] { calls.push_back("added during the raise"); });
    });
    oneShot = event.Add([&] {
        calls.push_back("one-shot");
        event.Remove(oneShot);
    });
    removedByFirst = event.Add([&] { calls.push_back("removed by first"); });

    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "one-shot"}));
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added during the raise"}));
    event.Clear();
    EXPECT_EQ(event.HandlerCount(), 0u);
    calls.clear();
    event.Raise();
    EXPECT_TRUE(calls.empty());
}

TEST(AdEventTest, RaisesFromAnotherThreadReachTheHandlers) {
    AdEvent event;
    std::thread::id seen;
    event.Add([&] { seen = std::this_thread::get_id(); });
    std::thread other([&] { event.Raise(); });
    // Read before the join, since a joined thread no longer has an id to compare.
    const auto otherId = other.get_id();
    other.join();
    EXPECT_EQ(seen, otherId);
}

TEST(AdRequestTest, TheBuilderCollectsEachTestDeviceOnce) {
    const std::string device = "0123456789ABCDEF0123456789ABCDEF";
    AdRequestBuilder builder;
    builder.AddTestDevice(std::string(AdRequestBuilder::kSimulatorTestDevice))
        .AddTestDevice(device)
        .AddTestDevice(device);
    const AdRequest request = builder.Build();
    // The devices keep the order they were added in, and matching them is case-sensitive.
    EXPECT_EQ(request.TestDevices(), (std::vector<std::string>{"SIMULATOR", device}));
    EXPECT_TRUE(request.IsTestDevice("SIMULATOR"));
    EXPECT_FALSE(request.IsTestDevice("simulator"));
    EXPECT_TRUE(AdRequestBuilder().Build().TestDevices().empty());
}
