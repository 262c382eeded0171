// The input seam. A platform event source (SDL in the app, a scripted source in tests
// and replays) hands the engine timed events; the engine turns them into the frame's
// input state: which pointers went down or up this frame, where they are, the back key.
// A key press (Key) is a plain value, a key and its modifiers, with a name a script can
// write (`key left`, `key shift+tab`); keys that type something (Space, W, A, S, D, Enter,
// Backspace) also arrive as the Text they type, so a focused input field keeps getting them.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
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
    Key,   // a key went down (key): the keys the game plays with, see KeyCode
};

// The keys the game reads; every other key is no key event at all.
enum class KeyCode { None, Left, Right, Up, Down, W, A, S, D, Space, Enter, Tab, Backspace, Z };
inline constexpr int kKeyShift = 1;
inline constexpr int kKeyCtrl = 2;

struct KeyPress {
    KeyCode code = KeyCode::None;
    int modifiers = 0;  // kKeyShift | kKeyCtrl
    constexpr bool operator==(const KeyPress&) const = default;
};

// The name of a key press as a script writes it ("left", "space", "shift+tab", "ctrl+z");
// empty for one that has none.
std::string KeyName(KeyPress k);
// The key press of a name (what KeyName gives, case as written there), or none.
std::optional<KeyPress> KeyFromName(std::string_view name);
// Every named key press, in the order of the script's key table.
const std::vector<KeyPress>& NamedKeys();
// What the key types into a focused field as a Text event ("\b", "\n", " ", "w"), or "".
std::string_view KeyText(KeyPress k);

struct InputEvent {
    InputEventType type;
    int pointerId = 0;  // finger or mouse button; 0 is the mouse / first finger
    Vector2 position;   // screen pixels, origin top-left, y down
    std::string text;
    int width = 0, height = 0;
    KeyPress key{};  // Key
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
    // What the window sends for a key press: the key, then the text it types (if any).
    void KeyDown(KeyPress k, int framesFromNow = 0);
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
