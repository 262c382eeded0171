// Turns the window's SDL events into the engine's input events: the mouse and the first
// finger are pointer 0, further fingers 1, 2, …; Escape and the Android back key are the
// back key; typed text, backspace ("\b") and Enter ("\n") are text events; the window
// being hidden or minimised is an app pause, shown again a resume (one each way: the
// window starts shown, and a hide while paused or a show while running says nothing new,
// as when the system hides and shows a window it remakes); F11 toggles fullscreen.
// The game's keys (arrows, W A S D, Space, Enter, Tab, Shift+Tab, Backspace, Ctrl+Z) are
// also key events, each before the text it types.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/engine/Input.h"

union SDL_Event;

class SdlEventSource : public EventSource {
public:
    // Window coordinates are multiplied by this to get drawable pixels (high-density
    // displays draw more pixels than the window has points).
    float pixelScale = 1;
    Vector2 outputSize{540, 960};  // finger positions arrive as fractions of this
    // F11: the window goes fullscreen or back (the window's own business, not the game's).
    std::function<void()> onFullscreenKey;

    void Poll(std::vector<InputEvent>& out) override;
    // Waits up to `ms` for an event (0: just look); true when one is waiting.
    static bool WaitForEvent(int ms);
    // Any thread: ends a WaitForEvent at once (an event that translates to nothing).
    static void Wake();
    // One event, exposed for tests.
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out);

private:
    int PointerFor(int64_t finger, bool create);
    std::map<int64_t, int> fingers_;
    bool mouseHeld_ = false;
    bool paused_ = false;  // a Pause was sent and no Resume since
    void PauseOrResume(bool pause, std::vector<InputEvent>& out);
};
