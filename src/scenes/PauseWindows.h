// The windows of the Game scene that stop the game or wait over it: the settings window
// (the sound, music and vibration switches, the store's other games, the privacy page,
// the statistics, the accessibility options),
// the exit window the back key toggles, and the pause overlay that the app's trip to the
// background shows. Dimmed, modal slate cards in the result window's look, with texts in
// both languages and icons drawn in code.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "scenes/PauseWindowParts.h"

class GameObject;

namespace scenes {

struct PauseWindowsLayout {
    static constexpr float kCardWidth = 820;
    static constexpr float kSettingsCardHeight = 1470;  // seven rows
    static constexpr float kSettingsCardY = 105;        // lower than the others: its top stays clear
    static constexpr float kExitCardHeight = 660;
    static constexpr float kCardY = 150;       // above the canvas centre: the banner strip stays free
    static constexpr float kBadge = 180;       // the round badge over a card's top edge
    static constexpr float kRow = 150;         // a switch or link row
    static constexpr float kClose = 120;       // the round close button at a card's corner
    static constexpr int kPauseOrder = 22;     // above the result window and tap-to-continue
    static constexpr int kSettingsOrder = 23;  // the pause overlay opens settings above itself
    static constexpr int kExitOrder = 24;      // the back key asks over everything
};

// A modal window in their look: a canvas of that sort order under a new root named
// `objectName`, holding the window component W (listed as `nameWindow`), its content over the
// whole screen on a dimming veil, and a card of that height under a badge with `badgeIcon`,
// with its title and a round close button publishing `closeAction` at the corner. Returns
// the window, the card to lay the rows out on, and the content (to hide when laid out).
template <class W> struct CardWindowParts {
    W* window;
    GameObject* card;
    GameObject* content;  // the caller hides it once the card is laid out
};
template <class W>
CardWindowParts<W> BuildCardWindow(const char* objectName, int order, const char* nameWindow, float height,
                                   std::shared_ptr<Sprite> badgeIcon, const std::string& titleEn,
                                   const std::string& titleRu, int titleSize, const char* closeAction);

void BuildSettingsWindow();
// The sound, music and vibration switch rows on a card, the first centred `top` above the
// card's centre; returns the distance from one row to the next. The settings window and the
// Start scene's settings panel share them.
float BuildSwitchRows(GameObject* card, float top);
void BuildExitWindow();
void BuildPauseOverlay();
// All three, in that order.
void BuildPauseWindows();

}  // namespace scenes

namespace scenes {
template <class W>
CardWindowParts<W> BuildCardWindow(const char* objectName, int order, const char* nameWindow, float height,
                                   std::shared_ptr<Sprite> badgeIcon, const std::string& titleEn,
                                   const std::string& titleRu, int titleSize, const char* closeAction) {
    using namespace pausewindows;
    using L = PauseWindowsLayout;
    GameObject* root = RectTransform::Create(objectName, nullptr);
    root->AddComponent<Canvas>()->sortingOrder = order;
    auto* window = root->AddComponent<W>();
    window->nameWindow = nameWindow;
    GameObject* content = RectTransform::Create("Content", root);
    RectTransform::Stretch(*content);
    window->mainObj = content;
    window->AddModalBlocker(kDim);
    GameObject* card = Card(content, {0, L::kCardY}, {L::kCardWidth, height});
    Badge(card, height, L::kBadge, std::move(badgeIcon));
    Label(card, "Title", {0, height / 2 - 150}, {600, 110}, titleSize, kText, titleEn, titleRu);
    RoundButton(card, "Close", closeAction, {L::kCardWidth / 2 - 75, height / 2 - 75}, L::kClose, SpriteIcon::Cross,
                kInset, kSoftText);
    return {window, card, content};
}
}  // namespace scenes
