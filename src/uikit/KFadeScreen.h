// The fade screen: nine dark vertical stripes over everything, faded in to cover the view
// (optionally changing the scene under the cover) and out again. The stripes do not move
// in step: covering, the middle stripe is slowest and the outer ones quickest; uncovering,
// the reverse, so the screen wipes in from the edges. Everything runs on unscaled time, so
// a transition takes its 1.5 s with the game's time scale at 0 too. With reduced motion
// (Accessibility) every length below is a quarter as long.
//
//   Show(scene, ads)  covering, 0.75 s -> the covered moment: `scene` is loaded (unless
//                     empty), Hide() starts, isShow becomes true, and with `ads` the end
//                     stream publishes true
//   Hide()            uncovering, 0.75 s -> isShow false, touches pass again
// From Show (or a first Hide) until the screen is uncovered, the overlay swallows every
// touch. One transition runs at a time: a Show or Hide called during another cancels the
// timers and tweens of the one before and starts afresh.
//
// The overlay is made on first use, on an object that survives scene changes, and kept
// for the rest of the engine run; everything here is static state of that run.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/rx/Property.h"
#include "platform/rx/Subject.h"

class GameObject;
class GraphicRaycaster;
class Image;

class KFadeScreen {
public:
    KFadeScreen() = delete;

    static constexpr float timeShowA = 0.75f;
    static constexpr float timeHideA = 0.75f;
    static constexpr float timeStepA = 0.075f;
    static constexpr int countLine = 9;
    static constexpr Color colorLine{0.1f, 0.1f, 0.1f, 1};
    // The overlay draws above every scene canvas: this engine has no separate overlay
    // mode, so screen overlays take a sorting layer above the scenes' own layers.
    static constexpr int kOverlaySortingLayer = 100;
    static constexpr int kSortingOrder = 5;

    static void Show(const std::string& sceneName, bool isShowAds);
    static void Hide();

    // True from the covered moment until the screen is uncovered again.
    static rx::Property<bool>& isShow();
    // True at the covered moment of a Show asked to publish it.
    static rx::Subject<bool>& eventEndShowFadeScreenWithAds();

    // The overlay, its stripes (left to right) and its touch blocker; made on first use.
    static void Create();
    static GameObject* staticObj();
    static std::vector<Ref<Image>> lineImages();
    static GraphicRaycaster* raycaster();
};
