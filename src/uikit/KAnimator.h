// A sprite sequence on an image: each frame shows for a random time between its own
// bounds (game time), the sequence loops forever (loopCount 0) or loopCount times, and
// after the last pass the image fades out over 0.2 s with the last frame on it and the
// object deactivates itself.
//
// Every enabling starts again from the first frame at full opacity (the colour becomes
// white, undoing a fade); disabling cancels the pending frame, not a fade already begun.
// `image` is this object's Image when it is not set. A frame with an event name sends it
// on KAnimatorEvent's stream as the frame appears. An animator without frames shows
// nothing and says so once in the log each time it is enabled.
//
// Main thread only; it stands still while the time scale is 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/rx/Group.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CopiedRef.h"

class Image;
class Sprite;

class KAnimator : public Component {
public:
    static constexpr float kFadeSeconds = 0.2f;

    struct Frame {
        std::shared_ptr<Sprite> sprite;
        float timeMin = 0.1f;   // seconds, the shortest showing
        float timeMax = 0.1f;   // the longest
        std::string eventName;  // sent on KAnimatorEvent's stream as the frame shows ("": none)
    };

    bool isBadCutSize = false;  // after each frame change, size the image to the sprite's pixels
    int32_t loopCount = 0;      // 0: forever; N: N full passes, then the fade
    Ref<Image> image;
    std::vector<Frame> frameList;
    int32_t currentFrame = 0;      // the frame shown
    int32_t currentLoopCount = 0;  // full passes so far

    // Shows the current frame and schedules the next one.
    void PlayAnima();
    // Cancels the pending frame.
    void StopAnima();
    // True from the end of the last pass until the object deactivates itself.
    bool IsFading() const { return fading_; }

    KAnimator() = default;
    KAnimator(const KAnimator& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<KAnimator>(*this); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void NextFrame();
    void FadeOut();

    CopiedRef<Image> imageCopy_;  // a copy's image: the same place below the copy
    rx::Group dis;                // the pending frame timer
    rx::Group fadeLinks;          // the timer that ends a fade; a new enabling cancels it
    Tween fade_;
    bool fading_ = false;
};
