// The window's keys as the game gets them: the game's keys become key events (with the
// text they type after them, as before), held keys repeat only where repeating means
// moving on, and shortcuts with Ctrl or Alt are not moves.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SdlEventSource.h"

namespace {

std::vector<std::string> Translate(SDL_Keycode sym, uint16_t mod, bool repeat) {
    SdlEventSource events;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    std::vector<InputEvent> out;
    events.Translate(e, out);
    std::vector<std::string> seen;
    for (const InputEvent& ev : out) {
        if (ev.type == InputEventType::Key)
            seen.push_back("key " + KeyName(ev.key));
        else if (ev.type == InputEventType::Text)
            seen.push_back("text " + std::string(ev.text == "\b" ? "\\b" : ev.text == "\n" ? "\\n" : ev.text));
        else if (ev.type == InputEventType::BackKey)
            seen.push_back("back");
        else
            seen.push_back("other");
    }
    return seen;
}

TEST(KeyEvents, TheGamesKeysBecomeKeyEventsBeforeTheTextTheyType) {
    using V = std::vector<std::string>;
    struct Case {
        SDL_Keycode sym;
        uint16_t mod;
        bool repeat;
        V events;
    };
    const std::vector<Case> cases = {
        {SDLK_LEFT, 0, false, {"key left"}},
        {SDLK_RIGHT, KMOD_LSHIFT, false, {"key right"}},
        {SDLK_UP, 0, true, {"key up"}},  // held: the cursor runs on
        {SDLK_DOWN, 0, false, {"key down"}},
        {SDLK_w, 0, false, {"key w"}},  // its letter comes as text input of its own
        {SDLK_a, 0, true, {"key a"}},
        {SDLK_s, KMOD_LCTRL, false, {}},  // a shortcut, no move
        {SDLK_d, KMOD_LALT, false, {}},
        {SDLK_TAB, 0, false, {"key tab"}},
        {SDLK_TAB, KMOD_RSHIFT, true, {"key shift+tab"}},
        {SDLK_SPACE, 0, false, {"key space"}},
        {SDLK_SPACE, 0, true, {}},  // acts once a press
        {SDLK_RETURN, 0, false, {"key enter", "text \\n"}},
        {SDLK_KP_ENTER, 0, false, {"key enter", "text \\n"}},
        {SDLK_RETURN, 0, true, {"text \\n"}},  // a field still gets the repeat, as before
        {SDLK_BACKSPACE, 0, false, {"key backspace", "text \\b"}},
        {SDLK_BACKSPACE, 0, true, {"text \\b"}},
        {SDLK_z, KMOD_LCTRL, false, {"key ctrl+z"}},
        {SDLK_z, KMOD_RCTRL, true, {}},
        {SDLK_z, 0, false, {}},
        {SDLK_ESCAPE, 0, false, {"back"}},  // the back key, no key event
        {SDLK_q, 0, false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Translate(c.sym, c.mod, c.repeat), c.events)
            << SDL_GetKeyName(c.sym) << " mod " << c.mod << (c.repeat ? " repeat" : "");
}

}  // namespace
