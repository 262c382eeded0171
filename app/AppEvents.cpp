#include "app/AppEvents.h"

#include "app/Recording.h"
#include "app/SdlEventSource.h"
#include "platform/engine/Engine.h"
#include "platform/store/KeyValueStore.h"

void AppEvents::Attach(Engine& engine) {
    clock_ = &engine.clock;
    engine.SetEventSource(this);
    // The engine hands a Pause to every component's OnApplicationPause while it goes
    // through the frame's events; the hooks after the events come next.
    flushHook_ = engine.AddFrameHook(FramePhase::AfterEvents, [this] {
        if (!flushPending_) return;
        flushPending_ = false;
        if (store) store->Flush();
    });
}

void AppEvents::Poll(std::vector<InputEvent>& out) {
    const std::size_t first = out.size();
    if (window) window->Poll(out);
    scripted.Poll(out);
    if (out.size() > first && clock_) lastInput = clock_->unscaledTime;
    for (std::size_t i = first; i < out.size(); ++i) {
        if (out[i].type == InputEventType::Pause) flushPending_ = hidden = true;
        if (out[i].type == InputEventType::Resume) hidden = false;
        if (recorder) recorder->Input(out[i]);
    }
}
