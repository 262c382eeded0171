// A two-state control for one preference switch (sound, vibration, music, or one of the
// accessibility options): a tap flips the switch, and the picture follows the switch's
// value from the moment it is enabled.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/rx/Group.h"

class Button;
class Image;
class Sprite;

enum class ButtonType : int32_t {
    sound = 0,
    vibro = 1,
    music = 2,
    colorBlind = 3,
    highContrast = 4,
    reducedMotion = 5,
    largerText = 6,
};

class KButtonSwitch : public Component {
public:
    ButtonType type = ButtonType::sound;
    // 0: off, 1: on. With fewer than two, the button's image is tinted grey when off.
    std::vector<std::shared_ptr<Sprite>> spriteList;
    Ref<Image> iconImage;  // where the picture goes; empty: the button's own image

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(bool on);

    Ref<Button> btn;
    rx::Group dis;
};
