// The boost buttons of the Game scene, under the board: the fill boost (a plus) and the
// remove boost (a hammer), each a round kit button with its icon and a count badge, and
// the BoostController that drives them.
#pragma once

class GameObject;

namespace scenes {

struct BoostLayout {
    static constexpr float kY = -765;      // below the previews, clear of the banner strip (the bottom 90)
    static constexpr float kX = 170;       // each button's centre left / right of the middle
    static constexpr float kButton = 176;  // the round button
    static constexpr float kIcon = 96;
    static constexpr float kBadge = 72;  // the count badge on its upper right
};

// Builds both buttons under the canvas and the controller on `board` (the object that
// carries the board's controllers).
void BuildBoostButtons(GameObject* canvas, GameObject* board);

}  // namespace scenes
