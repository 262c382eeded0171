// What the Kit page does with its sections (the page is laid out in scenes/KitScene):
// the pool's take and give-back buttons and its live counts, and the animation section's
// pass count and replay.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"

class Button;
class GameObject;
class Text;

// The pool section: "Take" hands out a copy of the pool's tile (a new one only when none
// is free) and "Give back" deactivates the copy taken last. The copies in use stand in a
// row on the strip, in the order they were handed out, each with the number it got when
// it was made; the labels show the pool's copies and those in use, and when the next idle
// clean-up looks and how many copies the clean-ups took so far.
class KitPoolPanel : public Component {
public:
    static constexpr const char* kTakeAction = "kit_pool_take";
    static constexpr const char* kGiveBackAction = "kit_pool_give";
    static constexpr int kMaxInUse = 8;  // as many as the strip holds

    std::string poolName;
    Ref<GameObject> strip;  // the copies' parent
    float tileStep = 108;   // canvas units from one copy to the next
    Ref<Text> countsText;
    Ref<Text> cleanUpText;
    Ref<Button> takeButton;
    Ref<Button> giveBackButton;

    void BtnTake();
    void BtnGiveBack();
    // Lays the copies in use out and writes the labels (every frame, after the updates).
    void Refresh();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    int made_ = 0;  // copies made so far: the next one is number made_ + 1
};

// The animation section: counts the spinner's passes by the event its first frame sends,
// and plays the fading animation again on "Play again".
class KitAnimationPanel : public Component {
public:
    static constexpr const char* kReplayAction = "kit_anim_replay";
    static constexpr const char* kPassEvent = "kit_anim_pass";

    Ref<GameObject> fading;  // the animator that fades after its passes
    Ref<Text> passText;
    int passes = 0;

    void BtnReplay();

protected:
    void Awake() override;

private:
    void Write();
};
