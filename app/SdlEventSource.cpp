/*
 * Drains SDL's event queue and appends the matching engine events to the caller's list, in the
 * order SDL gave them. Poll takes the events and Translate maps them, asking KeyFor what a key
 * press means and PointerFor which pointer id a finger has. The finger table, the pause flag and
 * outputSize carry over from event to event, so events must be fed in order: a resize changes
 * where the touches after it land.
 */
#include "app/SdlEventSource.h"

#include <SDL.h>

#include <algorithm>

namespace {
InputEvent Pointer(InputEventType type, int id, Vector2 p) { return {type, id, p, {}, 0, 0}; }
InputEvent Simple(InputEventType type) { return {type, 0, {}, {}, 0, 0}; }
InputEvent TextEvent(std::string text) { return {InputEventType::Text, 0, {}, std::move(text), 0, 0}; }

// The game's keys. Held down, the moving keys (arrows, W A S D, Tab) repeat; the ones that
// act (Space, Enter, Backspace, Ctrl+Z) act once a press. A letter with Ctrl, Alt or the
// system key held is a shortcut of someone else's, no move.
KeyPress KeyFor(SDL_Keycode sym, uint16_t mod, bool repeat) {
    // SDL sets separate bits for the left and right modifier keys; each mask covers both, so a
    // non-zero test accepts either side.
    const bool shift = (mod & KMOD_SHIFT) != 0, ctrl = (mod & KMOD_CTRL) != 0;
    const bool other = (mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0;
    const auto moving = [&](KeyCode c) { return KeyPress{c, 0}; };
    const auto acting = [&](KeyCode c) { return repeat ? KeyPress{} : KeyPress{c, 0}; };
    switch (sym) {
        case SDLK_LEFT: return moving(KeyCode::Left);
        case SDLK_RIGHT: return moving(KeyCode::Right);
        case SDLK_UP: return moving(KeyCode::Up);
        case SDLK_DOWN: return moving(KeyCode::Down);
        case SDLK_w: return other ? KeyPress{} : moving(KeyCode::W);
        case SDLK_a: return other ? KeyPress{} : moving(KeyCode::A);
        case SDLK_s: return other ? KeyPress{} : moving(KeyCode::S);
        case SDLK_d: return other ? KeyPress{} : moving(KeyCode::D);
        // Tab ignores `other` and `repeat`: Shift only adds its flag, so a held Shift+Tab keeps
        // stepping the same way.
        case SDLK_TAB: return KeyPress{KeyCode::Tab, shift ? kKeyShift : 0};
        case SDLK_SPACE: return acting(KeyCode::Space);
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return acting(KeyCode::Enter);
        case SDLK_BACKSPACE: return acting(KeyCode::Backspace);
        // Z counts only with Ctrl: a plain Z, or the repeats of a held Ctrl+Z, give an empty
        // KeyPress, which Translate drops.
        case SDLK_z: return ctrl && !repeat ? KeyPress{KeyCode::Z, kKeyCtrl} : KeyPress{};
        default: return {};
    }
}
}  // namespace

bool SdlEventSource::WaitForEvent(int ms) {
    // With a null pointer SDL reports a waiting event but leaves it in the queue, so a later Poll
    // still gets it. Zero and negative times both return at once.
    if (ms <= 0) return SDL_PollEvent(nullptr) == 1;
    return SDL_WaitEventTimeout(nullptr, ms) == 1;
}

void SdlEventSource::Wake() {
    // The type is registered once, on the first call; a static local is initialised by one thread
    // even when several arrive together.
    static const Uint32 kWakeEvent = SDL_RegisterEvents(1);
    // SDL has no user event types left to give: nothing is pushed, and a waiting thread sleeps on
    // until its timeout or another event.
    if (kWakeEvent == static_cast<Uint32>(-1)) return;
    SDL_Event e{};
    e.type = kWakeEvent;
    SDL_PushEvent(&e);
}

void SdlEventSource::Poll(std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, out);
}

// Returns the finger's pointer id, or -1 for an unknown finger when `create` is false. Ids are
// reused: with fingers on 0, 1 and 2, lifting the second frees 1, and the next finger down gets 1
// while the others keep theirs.
int SdlEventSource::PointerFor(int64_t finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest id not in use: the first finger down is pointer 0, like the mouse.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
}

// Window and app events both come through here and share paused_, so a minimise followed by a hide
// yields one Pause, and the first restore or show after it one Resume.
void SdlEventSource::PauseOrResume(bool pause, std::vector<InputEvent>& out) {
    if (pause == paused_) return;
    paused_ = pause;
    out.push_back(Simple(pause ? InputEventType::Pause : InputEventType::Resume));
}

void SdlEventSource::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_QUIT: out.push_back(Simple(InputEventType::Quit)); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: PauseOrResume(true, out); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: PauseOrResume(false, out); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    InputEvent r = Simple(InputEventType::Resize);
                    // SDL gives the size in window units; the product is cut to whole pixels, so
                    // 540 wide at a scale of 1.5 becomes 810.
                    r.width = static_cast<int>(static_cast<float>(e.window.data1) * pixelScale);
                    r.height = static_cast<int>(static_cast<float>(e.window.data2) * pixelScale);
                    // Kept in step with the window because finger positions are multiplied by it:
                    // with the old size, touches after a resize would land in the wrong place.
                    outputSize = {static_cast<float>(r.width), static_cast<float>(r.height)};
                    out.push_back(r);
                    break;
                }
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: PauseOrResume(true, out); break;
        case SDL_APP_DIDENTERFOREGROUND: PauseOrResume(false, out); break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a made-up mouse event. The finger cases below handle
            // touches, so letting these through would press twice for one touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseHeld_ = true;
            out.push_back(
                Pointer(InputEventType::PointerDown, 0,
                        {static_cast<float>(e.button.x) * pixelScale, static_cast<float>(e.button.y) * pixelScale}));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseHeld_ = false;
            out.push_back(
                Pointer(InputEventType::PointerUp, 0,
                        {static_cast<float>(e.button.x) * pixelScale, static_cast<float>(e.button.y) * pixelScale}));
            break;
        case SDL_MOUSEMOTION:
            // Moves are passed on with no button held too, which is what hovering needs.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            out.push_back(
                Pointer(InputEventType::PointerMove, 0,
                        {static_cast<float>(e.motion.x) * pixelScale, static_cast<float>(e.motion.y) * pixelScale}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a finger going down may claim an id. A move or an up from a finger not in the
            // table gets -1 and is dropped, so no pointer moves or lifts without a press.
            const int id = PointerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            // A finger at (0.5, 0.25) of a 540 x 960 output is at pixel (270, 240).
            const Vector2 p{e.tfinger.x * outputSize.x, e.tfinger.y * outputSize.y};
            const InputEventType t = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                : e.type == SDL_FINGERUP                      ? InputEventType::PointerUp
                                                              : InputEventType::PointerMove;
            out.push_back(Pointer(t, id, p));
            // Freed only after the up event has taken its id; left in the table, the finger would
            // hold that id for good.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
            // The key itself first; the text it types (below, and SDL_TEXTINPUT) after it.
            if (const KeyPress k = KeyFor(e.key.keysym.sym, e.key.keysym.mod, e.key.repeat != 0);
                k.code != KeyCode::None) {
                InputEvent key = Simple(InputEventType::Key);
                key.key = k;
                out.push_back(key);
            }
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK: out.push_back(Simple(InputEventType::BackKey)); break;
                // SDL_TEXTINPUT does not deliver Backspace or Enter, so their text is made here.
                // It is sent on repeats as well, unlike the key event: holding Backspace goes on
                // deleting text but acts as a key once.
                case SDLK_BACKSPACE: out.push_back(TextEvent("\b")); break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER: out.push_back(TextEvent("\n")); break;
                case SDLK_F11:
                    // Repeats are skipped, or holding F11 would flip the window back and forth.
                    if (onFullscreenKey && e.key.repeat == 0) onFullscreenKey();
                    break;
                default: break;
            }
            break;
        case SDL_TEXTINPUT: out.push_back(TextEvent(e.text.text)); break;
        default: break;
    }
}
