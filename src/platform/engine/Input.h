// The input seam. A platform event source (SDL in the app, a scripted source in tests
// and replays) hands the engine timed events; the engine turns them into the frame's
// input state: which pointers went down or up this frame, where they are, the back key.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

enum class InputEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    BackKey,  // Escape on the desktop, the back key on Android
    Text,     // text typed into a focused input field
    Resize,   // the window's drawable size changed (width, height)
    Pause,    // app went to the background (window minimised or hidden)
    Resume,
    Quit,  // window closed
};

struct InputEvent {
    InputEventType type;
    int pointerId = 0;  // finger or mouse button; 0 is the mouse / first finger
    Vector2 position;   // screen pixels, origin top-left, y down
    std::string text;
    int width = 0, height = 0;
};

class EventSource {
public:
    virtual ~EventSource() = default;
    // Appends the events that arrived since the last call.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

// Events queued by a test or a script; each Poll hands over what was queued for the
// coming frame. Queue(frameOffset) lets a test lay out a sequence across frames.
class ScriptedEventSource : public EventSource {
public:
    void Push(InputEvent e, int framesFromNow = 0);
    void PointerDown(Vector2 p, int id = 0, int framesFromNow = 0);
    void PointerMove(Vector2 p, int id = 0, int framesFromNow = 0);
    void PointerUp(Vector2 p, int id = 0, int framesFromNow = 0);
    void Back(int framesFromNow = 0);
    bool Empty() const { return frames_.empty(); }
    void Poll(std::vector<InputEvent>& out) override;

private:
    std::deque<std::vector<InputEvent>> frames_;
};

struct PointerState {
    int id = 0;
    Vector2 position;
    bool held = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
};

class InputState {
public:
    // Pointers seen this frame (held, or released this frame). With multi-touch off only
    // the first pointer to go down counts; others are ignored until it goes up.
    const std::vector<PointerState>& Pointers() const { return pointers_; }
    const PointerState* Primary() const;  // the first pointer, if any
    bool PointerDownThisFrame() const;
    bool PointerUpThisFrame() const;
    bool PointerHeld() const;
    Vector2 PointerPosition() const { return lastPosition_; }
    bool BackKeyDown() const { return backKey_; }
    const std::string& TextThisFrame() const { return text_; }
    const std::vector<InputEvent>& EventsThisFrame() const { return events_; }

    void BeginFrame();
    void Apply(const InputEvent& e, bool multiTouch);

private:
    std::vector<PointerState> pointers_;
    std::vector<InputEvent> events_;
    Vector2 lastPosition_;
    bool backKey_ = false;
    std::string text_;
};
