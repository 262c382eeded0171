// The program's event source: a pause reaches the game's save-on-pause before the store
// is flushed, so the flush carries what the game saved on its way to the background.
#include "app/AppEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SdlEventSource.h"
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

// The window's visibility as the game hears it: a pause when it goes out of sight, a
// resume when it comes back, once each. A window the system remakes while it opens is
// hidden and shown again before the first frame: that is no trip to the background.
TEST(AppEventsTest, TheWindowGoingOutOfSightAndBackIsOnePauseAndOneResume) {
    const auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    struct Case {
        const char* name;
        std::vector<Uint8> events;
        std::vector<InputEventType> heard;
    };
    using T = InputEventType;
    const Case cases[] = {
        {"shown at the start", {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED}, {}},
        {"minimised and restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, {T::Pause, T::Resume}},
        {"minimised, then hidden too, then shown and restored",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED},
         {T::Pause, T::Resume}},
        {"restored twice",
         {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED},
         {T::Pause, T::Resume}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SdlEventSource source;
        std::vector<InputEvent> out;
        for (Uint8 what : c.events) source.Translate(window(what), out);
        std::vector<InputEventType> heard;
        for (const InputEvent& e : out) heard.push_back(e.type);
        EXPECT_EQ(heard, c.heard);
    }
    // The app's own events go through the same door.
    SdlEventSource source;
    std::vector<InputEvent> out;
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    source.Translate(background, out);
    source.Translate(window(SDL_WINDOWEVENT_MINIMIZED), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, T::Pause);
}

// The loop waits for nobody while the window is out of sight (app/FramePacing.h): the
// program's events say so from the pause to the resume.
TEST(AppEventsTest, TheWindowIsHiddenFromAPauseToAResume) {
    AppEvents events;
    Engine engine(EngineOptions{1});
    events.Attach(engine);
    engine.RegisterScene("Main", [] { GameObject::Create("Game"); });
    engine.LoadScene("Main");
    engine.Step(1.0 / 60);
    EXPECT_FALSE(events.hidden);
    events.scripted.Push(Event(InputEventType::Pause));
    engine.Step(1.0 / 60);
    EXPECT_TRUE(events.hidden);
    engine.Step(1.0 / 60);
    EXPECT_TRUE(events.hidden);
    events.scripted.Push(Event(InputEventType::Resume));
    engine.Step(1.0 / 60);
    EXPECT_FALSE(events.hidden);
}
}  // namespace
