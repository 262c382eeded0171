// Keyboard play in the Game scene: the cell cursor's ring on the board, the focus ring in a
// canvas over every window, and the component that moves them (board/KeyboardPlay.h),
// with the figure previews as extra stops and the HUD's undo button as the undo key's.
#pragma once

class GameObject;

namespace scenes {

struct KeyboardLayout {
    static constexpr int kFocusOrder = 90;      // over every window: the ring shows wherever the focus is
    static constexpr float kCursorGrow = 14;    // the cursor ring stands this far out of its cell, in all
    static constexpr int kLineRadius = 22;      // the rings' corners
    static constexpr int kLineThickness = 6;    // the bright line
    static constexpr int kShadeThickness = 12;  // the dark line under it, wider on both sides
    static constexpr int kRoundSprite = 200;    // the round ring's pictures, drawn scaled to the control
};

// Builds the keyboard layer over the board area and the previews of `canvas` (the Game
// scene's main canvas, after BuildBoardArea and BuildHud).
void BuildKeyboardPlay(GameObject* canvas);

}  // namespace scenes
