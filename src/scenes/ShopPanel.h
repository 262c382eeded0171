// The shop of the Game scene: a coin button under the settings button opens an overlay
// card (the result window's language) with the coin balance, three coin packs and a free
// coins video on a cool-down whose time left shows in place of its video sign. A pack's
// purchase says it did not go through (no store in this build); the close button and a
// tap beside the card hide it. Every text has its Russian form.
#pragma once

namespace scenes {

struct ShopLayout {
    static constexpr float kButtonX = 440;  // under the settings button
    static constexpr float kButtonY = 712;
    static constexpr float kButton = 100;
    static constexpr float kCardWidth = 800;
    static constexpr float kCardHeight = 1080;
    static constexpr float kCardY = 150;  // the banner strip stays free
    static constexpr int kCanvasOrder = 17;
};

void BuildShop();

}  // namespace scenes
