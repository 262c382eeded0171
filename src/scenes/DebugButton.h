// The hidden debug button of the Game scene: an invisible square over the "SCORE"
// caption (DebugPanel), usable only while no window or overlay of the scene shows.
#pragma once

class GameObject;

namespace scenes {

struct DebugButtonLayout {
    static constexpr float kY = 905;  // the caption's height, from the canvas centre
    static constexpr float kWidth = 240;
    static constexpr float kHeight = 90;
    static constexpr int kCanvasOrder = 11;  // over the HUD, under every window
};

// Built after the windows and overlays: their contents are the button's triggers.
GameObject* BuildDebugButton();

}  // namespace scenes
