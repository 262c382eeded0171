// The program's event source: a pause reaches the game's save-on-pause before the store
// is flushed, so the flush carries what the game saved on its way to the background.
#include "app/AppEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/ForwardingStore.h"

namespace {
// A store that notes every write and flush, in order.
class JournalStore : public testsupport::ForwardingStore {
public:
    JournalStore() { persistent = true; }
    std::vector<std::string> journal;

protected:
    void Written(std::string_view k, const std::string&) override { journal.push_back("set " + std::string(k)); }
    void Flushed() override { journal.push_back("flush"); }
};

// What the game does on the way to the background: saves.
class SavesOnPause : public Component {
public:
    explicit SavesOnPause(KeyValueStore* store) : store_(store) {}
    void OnApplicationPause(bool paused) override {
        if (paused) store_->SetString("progress", "saved on pause");
    }

private:
    KeyValueStore* store_;
};

InputEvent Event(InputEventType type) {
    InputEvent e{};
    e.type = type;
    return e;
}

TEST(AppEventsTest, APauseIsFlushedAfterTheGameSavedOnIt) {
    JournalStore store;
    AppEvents events;
    events.store = &store;
    Engine engine(EngineOptions{1});
    events.Attach(engine);
    engine.RegisterScene("Main", [&] { GameObject::Create("Game")->AddComponent<SavesOnPause>(&store); });
    engine.LoadScene("Main");
    engine.Step(1.0 / 60);
    ASSERT_TRUE(store.journal.empty());

    events.scripted.Push(Event(InputEventType::Pause));
    engine.Step(1.0 / 60);
    EXPECT_EQ(store.journal, (std::vector<std::string>{"set progress", "flush"}));

    // A resume is no reason to flush, and a pause is flushed once.
    store.journal.clear();
    events.scripted.Push(Event(InputEventType::Resume));
    engine.Step(1.0 / 60);
    engine.Step(1.0 / 60);
    EXPECT_TRUE(store.journal.empty());
}
}  // namespace
