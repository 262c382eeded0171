// The message bus of an engine run.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/rx/MessageBus.h"

using rx::MessageBus;
using rx::Subscription;

namespace {
// Checks the order in which the bus delivers, that message types stay apart and that listeners end
// with their engine. The tests subscribe through Receive, post with Publish and read the recorded
// values straight away without a step, since delivery happens inside Publish. Default() is called
// while an engine is alive.
struct Note {
    int id;
};
}  // namespace

TEST(MessageBus, DeliversInSubscriptionOrderAndNestedPostsAtOnce) {
    Engine engine;
    MessageBus& bus = MessageBus::Default();
    std::vector<std::pair<char, int>> log;
    Subscription a = bus.Receive<Note>().Subscribe([&](const Note& n) {
        log.emplace_back('a', n.id);
        // Only note 1 posts again; without the condition note 2 would post itself without end.
        // Lower and upper case mark the handler's entry and exit, which shows the nesting.
        if (n.id == 1) bus.Publish(Note{2});  // a reaction that posts again
        log.emplace_back('A', n.id);
    });
    Subscription b = bus.Receive<Note>().Subscribe([&](const Note& n) { log.emplace_back('b', n.id); });
    bus.Publish(Note{1});
    using E = std::pair<char, int>;
    // The nested message reaches everyone before the outer delivery goes on.
    EXPECT_EQ(log, std::vector<E>({{'a', 1}, {'a', 2}, {'A', 2}, {'b', 2}, {'A', 1}, {'b', 1}}));
}

TEST(MessageBus, HasNoReplayAndKeepsTypesApart) {
    Engine engine;
    MessageBus& bus = MessageBus::Default();
    bus.Publish(Note{1});  // nobody listens: lost
    std::vector<int> notes;
    std::vector<std::string> texts;
    Subscription a = bus.Receive<Note>().Subscribe([&](const Note& n) { notes.push_back(n.id); });
    Subscription b = bus.Receive<std::string>().Subscribe([&](const std::string& s) { texts.push_back(s); });
    bus.Publish(Note{2});
    bus.Publish(std::string("x"));
    EXPECT_EQ(notes, std::vector<int>({2}));
    EXPECT_EQ(texts, std::vector<std::string>({"x"}));
}

TEST(MessageBus, IsResetWhenTheEngineIsTornDown) {
    std::vector<int> heard;
    // Outlives the first engine on purpose: the link is still held when note 2 is posted, yet
    // hears nothing.
    Subscription old;
    {
        Engine engine;
        old = MessageBus::Default().Receive<Note>().Subscribe([&](const Note& n) { heard.push_back(n.id); });
        MessageBus::Default().Publish(Note{1});
    }
    Engine next;
    MessageBus::Default().Publish(Note{2});
    EXPECT_EQ(heard, std::vector<int>({1}));
}
