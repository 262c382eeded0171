// The hidden debug control of the Game scene: a button that is usable only while every
// trigger object is inactive, and that, held for 3 s of unscaled time, doubles the score
// once a second of game time for as long as it stays held (and its object is active).
// Releasing it records the best score and stores the record as the windows do (a running
// game to be continued, a lost one lost; see WindowSave.h).
//
// From its start, for its lifetime:
// - every second of game time, isCanHack = no object of triggerList is active (true for
//   an empty list), and the button's image is enabled exactly while isCanHack holds (the
//   hold itself does not look at it: a disabled image simply takes no press);
// - each change of the hold stops the running hold (tween id "hack"); a press starts it,
//   a release records and stores. The start runs the release step once as well, but only
//   when the progress record has been loaded (at once, or on the first frame after its
//   load), so a blank record never goes over the player's.
// The doubling is a shift left by one in 32 bits: it wraps, as unsigned arithmetic does.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/rx/Property.h"

class Image;

class DebugPanel : public Component {
public:
    static constexpr const char* kTweenId = "hack";
    static constexpr const char* kStepRoutine = "CrtDoubleScore";
    static constexpr float kHoldSeconds = 3;  // unscaled
    static constexpr float kStepSeconds = 1;  // game time
    static constexpr const char* kSaveLog = "Сохранение поломанных данных";

    // The first active one.
    static DebugPanel* Inst();

    std::vector<Ref<GameObject>> triggerList;  // all inactive: the button is usable
    Ref<Image> hackBtnImage;

    void BtnDown() { isPushBtn.SetValue(true); }
    void BtnUp() { isPushBtn.SetValue(false); }

    const rx::Property<bool>& isCanHack() const { return canHack_; }
    const rx::Property<bool>& isPushed() const { return isPushBtn; }

    // value << 1 in 32 bits, wrapping.
    static std::int32_t Doubled(std::int32_t value);

    std::unique_ptr<Component> Clone() const override { return std::make_unique<DebugPanel>(*this); }

protected:
    void Start() override;

private:
    bool AllTriggersOff() const;
    void Released();
    void ReleasedOnceLoaded();
    Routine CrtDoubleScore();

    rx::Property<bool> canHack_{false};
    rx::Property<bool> isPushBtn{false};
};
