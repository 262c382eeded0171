// The frame rate in a text widget on the same object, measured four times a second on
// game time: each frame counts one and adds its game-time delta; once the sum passes
// 0.25 s the rate is frames / sum, the count starts again and 0.25 s leave the sum. The
// text is the rate as a whole number (halves away from zero), empty while it is 0. Each
// enabling measures afresh; it stands still while the time scale is 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Component.h"

class Text;

class Kfps : public Component {
public:
    static constexpr double kUpdateRate = 4.0;  // measures a second

    // The rate as written: a whole number, "" for a rate that rounds to 0.
    static std::string Format(double rate);

    Ref<Text> fpsText;  // this object's text, looked up at each enabling
    double MeasuredRate() const { return fps_; }

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Kfps>(*this); }

protected:
    void OnEnable() override;
    void Update() override;

private:
    int32_t frameCount_ = 0;
    double dt_ = 0;
    double updateRate_ = kUpdateRate;
    double fps_ = 0;
};
