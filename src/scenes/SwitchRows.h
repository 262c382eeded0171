// The rows the settings-like windows are made of: a preference switch with its round
// picture (a filled disc with the icon cut out while on, a struck-through ring while off)
// and its word, on a rounded inset as wide as the card's rows. Icons are shapes on a unit
// square (y up) drawn in code.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "uikit/KButtonSwitch.h"

class GameObject;
class Sprite;

namespace scenes {

using UnitShape = float (*)(Vector2);

struct SwitchRowLook {
    float width = 700;
    float height = 145;
    float bubble = 112;          // the round picture
    float labelRightInset = 90;  // room right of the word (a chevron's, on link rows)
    int fontSize = 54;           // the word's largest size; it shrinks to fit
    int minFontSize = 34;
};

// A sprite of that size drawn from a unit-square shape, made once ("rows/NAME/SIZE").
std::shared_ptr<Sprite> PaintedIcon(const std::string& name, int size, const std::function<float(Vector2)>& unitShape);
// The switch's picture for its on or off state.
std::shared_ptr<Sprite> SwitchPicture(const std::string& name, UnitShape icon, bool on, int size);
// A row of that look centred `y` from the card's centre; its word right of the bubble.
GameObject* Row(GameObject* card, const std::string& name, float y, const SwitchRowLook& look = {});
void RowLabel(GameObject* row, const std::string& en, const std::string& ru, const SwitchRowLook& look = {});
// A kit switch row for one preference (the whole row takes the tap).
void SwitchRow(GameObject* card, const std::string& name, float y, ButtonType type, UnitShape icon,
               const std::string& en, const std::string& ru, const SwitchRowLook& look = {});

}  // namespace scenes
