// The program's input: the window's events and the script's, one after the other. Notes
// when input last came (for the store's idle moments) and flushes the store when the app
// goes to the background — after the game's own save-on-pause of that frame
// (OnApplicationPause), so the flush takes the game's last words to the disk.
#pragma once

#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Subscription.h"

class Engine;
class KeyValueStore;
struct EngineClock;
class SdlEventSource;
class SessionRecorder;

class AppEvents : public EventSource {
public:
    SdlEventSource* window = nullptr;
    ScriptedEventSource scripted;
    KeyValueStore* store = nullptr;
    double lastInput = 0;                 // unscaled seconds
    bool hidden = false;                  // between a Pause (hidden, minimised, background) and a Resume
    SessionRecorder* recorder = nullptr;  // --record: sees every event handed to the game

    // Becomes the engine's event source and hooks the flush in after the frame's events
    // were handed out. The hook lives as long as this object.
    void Attach(Engine& engine);
    void Poll(std::vector<InputEvent>& out) override;

private:
    const EngineClock* clock_ = nullptr;
    bool flushPending_ = false;
    Subscription flushHook_;
};
