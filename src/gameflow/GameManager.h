// The conductor of the game scene. For now it carries the running game's shared
// switches: free-figure mode for the board and the flags the screens set.
#pragma once

#include "platform/engine/Component.h"
#include "platform/rx/Property.h"

class GameManager : public Component {
public:
    // The live instance, else the first active one in the loaded scenes.
    static GameManager* Inst();

    // Any four traced cells are placed as they are, and the offered figures stay.
    bool isFreeFigure = false;
    // Shared state for scene bindings; the shop and tap-to-continue overlays write the first two.
    rx::Property<bool> isGameOn{true};
    rx::Property<bool> isTapToContinue{false};
    rx::Property<bool> isCanTouch{true};
    rx::Property<bool> isPause{false};
    rx::Property<bool> isResult{false};
};
