// The gift and the bonus of the Game scene: the gift button (left of the score, with the
// time left under it) and the bonus button (right of the score, shown now and then), both
// round slate buttons like the HUD's, and their two modal cards in the result window's
// language, each showing the two rolled boosts. The reward controller that runs them sits
// on the same root. Every text has its Russian form.
#pragma once

namespace scenes {

struct GiftLayout {
    static constexpr float kButtonX = 280;  // between the top corners and the score
    static constexpr float kButtonY = 845;
    static constexpr float kButton = 124;
    static constexpr float kTimeY = 762;  // the gift's time, under its button
    static constexpr float kCardWidth = 780;
    static constexpr float kCardHeight = 860;
    static constexpr float kCardY = 150;      // as the result card: the banner strip stays free
    static constexpr int kButtonsOrder = 11;  // over the HUD
    static constexpr int kCanvasOrder = 18;   // the cards: under the continue offer
};

inline constexpr const char* kGiftTimeLabel = "gift_time";

void BuildGiftAndBonus();

}  // namespace scenes
