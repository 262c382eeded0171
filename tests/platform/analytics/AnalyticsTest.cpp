/*
 * Checks where events sent through Analytics end up, and how RecordingSink stores the ones it
 * receives. Send passes an event to whichever sink is current at that moment, and SetSink and
 * Reset change that for later events only. RecordingSink stands at the receiving end, so a test
 * can compare complete lists of events.
 */
#include "platform/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/analytics/recording/RecordingSink.h"

namespace {
class AnalyticsTest : public ::testing::Test {
protected:
    // The current sink is reached through static functions and outlives a test, so one left set
    // would receive the next test's events.
    void TearDown() override { Analytics::Reset(); }
};

TEST_F(AnalyticsTest, EventsGoToTheCurrentSinkOnly) {
    Analytics::Send("click", {{"share", true}});  // no sink yet: dropped quietly

    auto first = std::make_shared<RecordingSink>();
    Analytics::SetSink(first);
    Analytics::Send("ads", {{"reward", std::string("continue_game_True")}});
    Analytics::Send("setup", {{"launch", 2}, {"ratio", 0.5f}});
    Analytics::Send("result");

    auto second = std::make_shared<RecordingSink>();
    Analytics::SetSink(second);
    Analytics::Send("rate_us", {{"no", 0}});
    Analytics::Reset();
    Analytics::Send("click", {{"more", true}});

    // Comparing complete lists also catches extra events, so the two "click" events sent without a
    // sink are shown to reach neither recorder.
    EXPECT_EQ(first->Events(),
              (std::vector<RecordedEvent>{{"ads", {{"reward", std::string("continue_game_True")}}},
                                          {"setup", {{"launch", 2}, {"ratio", 0.5f}}},
                                          {"result", {}}}));
    EXPECT_EQ(second->Events(), (std::vector<RecordedEvent>{{"rate_us", {{"no", 0}}}}));
}

TEST_F(AnalyticsTest, ASinkMaySendOrSwapSinksWhileDelivering) {
    class Forwarding : public AnalyticsSink {
    public:
        explicit Forwarding(std::shared_ptr<RecordingSink> next) : next_(std::move(next)) {}
        void CustomEvent(const std::string& name, const AnalyticsParams& params) override {
            // Swapping first makes the nested Send reach the recorder instead of calling this
            // method again without end. The test keeps no pointer to this sink, so the delivery in
            // progress must keep it alive, and must not hold a non-recursive lock that SetSink or
            // Send needs.
            Analytics::SetSink(next_);
            Analytics::Send(name + "_forwarded", params);
        }

    private:
        std::shared_ptr<RecordingSink> next_;
    };
    auto recording = std::make_shared<RecordingSink>();
    Analytics::SetSink(std::make_shared<Forwarding>(recording));
    Analytics::Send("click", {{"boostAdd", true}});
    EXPECT_EQ(recording->Events(), (std::vector<RecordedEvent>{{"click_forwarded", {{"boostAdd", true}}}}));
}

TEST_F(AnalyticsTest, RecordingSinkHandsOutEachEventOnceButKeepsThemAll) {
    RecordingSink sink;
    sink.CustomEvent("a", {});
    sink.CustomEvent("b", {{"x", 1}});
    EXPECT_EQ(sink.TakeEvents().size(), 2u);
    EXPECT_TRUE(sink.TakeEvents().empty());
    sink.CustomEvent("c", {});
    EXPECT_EQ(sink.TakeEvents(), (std::vector<RecordedEvent>{{"c", {}}}));
    EXPECT_EQ(sink.Events().size(), 3u);
    // Clear has to reset the position up to which events were taken as well as the list. If that
    // position stayed at 3, the later "d" would be first in a list of one and never handed out.
    sink.Clear();
    EXPECT_TRUE(sink.Events().empty());
    sink.CustomEvent("d", {});
    EXPECT_EQ(sink.TakeEvents(), (std::vector<RecordedEvent>{{"d", {}}}));
}
}  // namespace
