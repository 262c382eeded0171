// The continue offer of the Game scene: a dimmed, modal card like the result window's,
// with its question, a countdown ring round a play sign, the wide sea-green button that
// asks for the video and, under it, the quiet no-thanks button. Every text has its
// Russian form.
#pragma once

namespace scenes {

struct ContinueLayout {
    static constexpr float kCardWidth = 780;
    static constexpr float kCardHeight = 1000;
    static constexpr float kCardY = 150;  // as the result card: the banner strip stays free
    static constexpr float kRing = 380;
    static constexpr float kRingThickness = 34;
    static constexpr float kRingPad = 40;    // the clear margin round the filled ring
    static constexpr int kCanvasOrder = 19;  // over the HUD, under the result window
};

void BuildContinueWindow();

}  // namespace scenes
