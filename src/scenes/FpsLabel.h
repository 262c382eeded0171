// The frame-rate label of the Game scene (--fps-label): a small dark pill under the
// restart button with the rate a Kfps measures, on a canvas of its own above the HUD and
// the windows, below the fade screen and the toasts. It takes no touches. The Kit page
// shows a label of its own in its frame-rate section.
#pragma once

class GameObject;

namespace scenes {

struct FpsLabelLayout {
    static constexpr int kCanvasOrder = 90;      // above the game's windows
    static constexpr float kX = -440, kY = 718;  // under the restart button, left of the gift's words
    static constexpr float kWidth = 128, kHeight = 56;
};

// Whether the Game scene builds the label (the engine run's switch; off by default).
void SetFpsLabelShown(bool on);
bool FpsLabelShown();

// Builds the label as a root of the scene being built.
GameObject* BuildFpsLabel();

}  // namespace scenes
