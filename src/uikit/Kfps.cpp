/*
 * Counts frames against summed game time and writes the latest rate into the text every update.
 */
#include "uikit/Kfps.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

std::string Kfps::Format(double rate) {
    // Infinity and NaN have no whole value, so they are stopped before llround. After it, 59.5
    // gives "60" and 0.4 gives an empty string.
    if (!std::isfinite(rate)) return "";
    const long long whole = std::llround(rate);
    return whole == 0 ? std::string() : std::to_string(whole);
}

void Kfps::OnEnable() {
    fpsText = GetComponent<Text>();
    if (!fpsText) Log::Warning("Kfps on \"" + gameObject()->name + "\" has no text to write the frame rate in");
    frameCount_ = 0;
    dt_ = 0;
    fps_ = 0;
    updateRate_ = kUpdateRate;
}

void Kfps::Update() {
    ++frameCount_;
    dt_ += Time::deltaTime();
    if (dt_ > 1.0 / updateRate_) {
        // The sum is above 0.25 here, so the divisor cannot be zero.
        fps_ = frameCount_ / dt_;
        frameCount_ = 0;
        dt_ -= 1.0 / updateRate_;
    }
    if (Text* t = fpsText.Get()) t->text = Format(fps_);
}
