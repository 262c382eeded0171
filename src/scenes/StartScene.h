// The Start scene: where the app opens. The main menu (title, play, settings, more games,
// privacy policy, information), the screen "play" leads to (its "start" button loads the
// Game scene behind the loading cover), the settings panel with the sound, music and
// vibration switches, the information panel made on demand, the splash, and over the
// first start the privacy-policy consent panel. BuildStartScene is the builder registered
// under "Start".
#pragma once

namespace scenes {

struct StartSceneLayout {
    static constexpr int kMenuOrder = 0;      // the screens, the settings and information panels
    static constexpr int kCoverOrder = 40;    // the splash and loading cover, over the menu
    static constexpr int kConsentOrder = 50;  // the consent panel, over the cover too
};

void BuildStartScene();

}  // namespace scenes
