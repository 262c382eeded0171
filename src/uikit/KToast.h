// A short message in a small dark box near the bottom of the screen, for 2 s of unscaled
// time (it goes away on time with the game's time scale at 0 too). It is built at run
// time, in the current scene, so it does not survive a scene change. One toast at a time:
// a new one takes the place of the one shown at once and stays its own full 2 s. It takes
// no touches: a tap on it reaches whatever lies below.
//
// The box spans the middle 60 % of the screen's width and the band from 15 % to 21 % of
// its height above the bottom edge: a thin translucent black frame (0, 0, 0, 0.2) around a
// dark grey panel (0.3, 0.3, 0.3) and the message in white, fitted between sizes 8 and 50.
//
// The state (the toast shown) is the engine run's.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/Math.h"

class GameObject;
class Text;

class KToast {
public:
    KToast() = delete;

    static constexpr float showTime = 2.0f;
    static constexpr const char* kTweenId = "toast";
    static constexpr int kSortingOrder = 1;  // on the overlay layer, below the fade screen
    static constexpr Color kFrameColor{0, 0, 0, 0.2f};
    static constexpr Color kPanelColor{0.3f, 0.3f, 0.3f, 1};
    static constexpr int kMinTextSize = 8;
    static constexpr int kMaxTextSize = 50;

    // messageRu when it is not empty and the device speaks Russian, else messageEn.
    static void Show(const std::string& messageEn, const std::string& messageRu = "");
    // The text as it is.
    static void ShowToast(const std::string& messageTxt);

    // The root of the toast on screen, or none.
    static GameObject* staticObj();
    // Its text widget, or none.
    static Text* text();
    // The message on screen, or none.
    static std::optional<std::string> ShownText();
};
