// The windows of the Game scene that stop the game or wait over it: the settings window
// (the sound, music and vibration switches, the store's other games, the privacy page,
// the statistics, the accessibility options),
// the exit window the back key toggles, and the pause overlay that the app's trip to the
// background shows. Dimmed, modal slate cards in the result window's look, with texts in
// both languages and icons drawn in code.
#pragma once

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
