// The windows of the Game scene over the board: the result window (a dimmed, modal card
// with the final score, the best score under a star and a round restart button, all
// popping in one after another) and the hidden tap-to-continue overlay. No words: numbers
// and icons only, so nothing waits for the texts of a language.
#pragma once

class GameObject;

namespace scenes {

struct ResultLayout {
    static constexpr float kCardWidth = 780;
    static constexpr float kCardHeight = 980;
    static constexpr float kCardY = 150;  // the card's centre above the canvas centre: the banner strip stays free
    static constexpr float kBadge = 200;  // the star badge over the card's top edge
    static constexpr float kRestart = 220;
    static constexpr float kScoreCountSeconds = 0.6f;  // the labels count to a new value
    static constexpr int kCanvasOrder = 20;            // above the HUD
};

void BuildResultWindow();
void BuildTapToContinue();

}  // namespace scenes
