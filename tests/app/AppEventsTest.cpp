// The program's event source: a pause reaches the game's save-on-pause before the store
// is flushed, so the flush carries what the game saved on its way to the background.
#include "app/AppEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/memory/MemoryStore.h"

namespace {
// A store that notes every write and flush, in order.
class JournalStore : public KeyValueStore {
public:
    std::vector<std::string> journal;
    void SetInt(std::string_view k, std::int32_t v) override {
        journal.push_back("set " + std::string(k));
        m_.SetInt(k, v);
    }
    void SetFloat(std::string_view k, float v) override {
        journal.push_back("set " + std::string(k));
        m_.SetFloat(k, v);
    }
    void SetString(std::string_view k, std::string_view v) override {
        journal.push_back("set " + std::string(k));
        m_.SetString(k, v);
    }
    std::int32_t GetInt(std::string_view k, std::int32_t d) const override { return m_.GetInt(k, d); }
    float GetFloat(std::string_view k, float d) const override { return m_.GetFloat(k, d); }
    std::string GetString(std::string_view k, std::string_view d) const override { return m_.GetString(k, d); }
    bool HasKey(std::string_view k) const override { return m_.HasKey(k); }
    void DeleteKey(std::string_view k) override { m_.DeleteKey(k); }
    void DeleteAll() override { m_.DeleteAll(); }
    std::vector<StoreEntry> Entries() const override { return m_.Entries(); }
    void Flush() override { journal.push_back("flush"); }
    bool IsPersistent() const override { return true; }

private:
    MemoryStore m_;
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
