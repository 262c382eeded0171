/*
 * Runs a chain of one-shot timers: PlayAnima shows a frame and schedules NextFrame, which advances
 * the index and calls PlayAnima again or, after the last pass, FadeOut. The frame timer lives in
 * dis and the timer ending the fade in fadeLinks, so StopAnima cancels only the first.
 */
#include "uikit/KAnimator.h"

#include <charconv>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/rx/Frame.h"
#include "platform/ui/Image.h"
#include "uikit/KAnimatorEvent.h"

namespace {
// Seconds of a float as the decimal it is written as: 0.1f becomes the double 0.1, not
// 0.100000001, so a frame of 0.1 s lasts six frames of 1/60 s rather than seven.
double Seconds(float s) {
    // Without a precision, to_chars writes the shortest text that reads back as the same float; if
    // it fails, d keeps the directly widened value.
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, s);
    double d = s;
    if (written.ec == std::errc()) std::from_chars(buf, written.ptr, d);
    return d;
}
}  // namespace

// The timer groups, the tween and fading_ start fresh, so a copy never shares a running timer or
// fade with its source.
KAnimator::KAnimator(const KAnimator& other)
    : Component(other), isBadCutSize(other.isBadCutSize), loopCount(other.loopCount), image(other.image),
      frameList(other.frameList), currentFrame(other.currentFrame), currentLoopCount(other.currentLoopCount) {
    imageCopy_.Record(other, other.image);
}

void KAnimator::OnEnable() {
    dis.Clear();
    // A fade left from before must go first: its timer would deactivate the object again and its
    // tween would lower the alpha reset below.
    fadeLinks.Clear();
    fade_.Kill();
    fading_ = false;
    imageCopy_.Apply(*this, image);
    if (!image) image = GetComponent<Image>();
    currentFrame = 0;
    currentLoopCount = 0;
    if (Image* img = image.Get()) img->color = Color::White();
    PlayAnima();
}

void KAnimator::OnDisable() { StopAnima(); }

void KAnimator::StopAnima() { dis.Clear(); }

void KAnimator::PlayAnima() {
    if (frameList.empty()) {
        Log::Warning("KAnimator on \"" + gameObject()->name + "\" has no frames: nothing to play");
        return;
    }
    if (currentFrame < 0 || currentFrame >= static_cast<int32_t>(frameList.size())) currentFrame = 0;
    const Frame& frame = frameList[static_cast<std::size_t>(currentFrame)];
    if (Image* img = image.Get()) {
        img->sprite = frame.sprite;
        if (isBadCutSize) img->SetNativeSize();
    }
    const float shown = Random::Range(frame.timeMin, frame.timeMax);
    if (!frame.eventName.empty()) KAnimatorEvent::SendEvent(frame.eventName);
    Ref<KAnimator> self(this);
    rx::Timer(Seconds(shown))
        .Subscribe([self](const rx::Unit&) {
            if (KAnimator* a = self.Get()) a->NextFrame();
        })
        .AddTo(dis);
}

void KAnimator::NextFrame() {
    ++currentFrame;
    if (currentFrame >= static_cast<int32_t>(frameList.size())) {
        currentFrame = 0;
        ++currentLoopCount;
        // With loopCount 2 and three frames, the third call makes currentLoopCount 1 and plays on;
        // the sixth makes it 2 and fades. PlayAnima is not called then, so the last sprite stays
        // although currentFrame is already 0.
        if (loopCount != 0 && currentLoopCount >= loopCount) {
            FadeOut();
            return;
        }
    }
    PlayAnima();
}

void KAnimator::FadeOut() {
    fading_ = true;
    if (Image* img = image.Get()) {
        Ref<Image> target(img);
        fade_ = Tween::To<float>([target] { return target ? target->color.a : 0.0f; },
                                 [target](float a) {
                                     if (Image* i = target.Get()) i->color.a = a;
                                 },
                                 0.0f, kFadeSeconds)
                    .Target(target);
    }
    // Not in `dis`: a disable after the last pass does not stop the object going.
    Ref<KAnimator> self(this);
    // Started even without an image, so the object still deactivates.
    rx::Timer(Seconds(kFadeSeconds))
        .Subscribe([self](const rx::Unit&) {
            if (KAnimator* a = self.Get()) {
                a->fading_ = false;
                a->gameObject()->SetActive(false);
            }
        })
        .AddTo(fadeLinks);
}
