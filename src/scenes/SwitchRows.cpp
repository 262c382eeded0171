/*
 * Builds a preference row from a background that is also the button, a round picture and a label.
 * SwitchRow puts them together: SwitchPicture composes the on and off pictures from one icon
 * shape, PaintedIcon paints and caches them, and KButtonSwitch receives both. The Row and RowLabel
 * helpers also serve rows that are not switches, so their measures come from the look alone.
 */
#include "scenes/SwitchRows.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpritePainter.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "scenes/PauseWindowParts.h"

namespace scenes {
using namespace pausewindows;
using P = SpritePainter;

// The name must be unique to its shape: a different shape under a name and size already painted
// gets the earlier sprite back.
std::shared_ptr<Sprite> PaintedIcon(const std::string& name, int size, const std::function<float(Vector2)>& unitShape) {
    const std::string key = "rows/" + name + "/" + std::to_string(size);
    if (auto s = Sprites::Find(key)) return s;
    const float k = static_cast<float>(size);
    auto s = P::Paint(key, size, size, [&](Vector2 p) { return unitShape(p / k) * k; });
    Sprites::Register(s);
    return s;
}

std::shared_ptr<Sprite> SwitchPicture(const std::string& name, UnitShape icon, bool on, int size) {
    return PaintedIcon(name + (on ? "/on" : "/off"), size, [icon, on](Vector2 u) {
        const Vector2 c{0.5f, 0.5f};
        // Stretching the sample point about the centre shrinks the icon: u.x = 0.845 reads the
        // icon at about 1.0, its edge. The distance comes out 1.45 times too large, so it is
        // divided back to keep the edges equally sharp.
        const Vector2 inner = c + (u - c) * 1.45f;  // the icon at 70 % of the disc
        const float glyph = icon(inner) / 1.45f;
        if (on) return P::Subtract(P::Circle(u, c, 0.49f), glyph);
        const float slash = P::Segment(u, {0.27f, 0.27f}, {0.73f, 0.73f}, 0.035f);
        return P::Union(P::Ring(u, c, 0.46f, 0.03f), P::Union(glyph, slash));
    });
}

GameObject* Row(GameObject* card, const std::string& name, float y, const SwitchRowLook& look) {
    return Placed(name, card, {0, y}, {look.width, look.height});
}

void RowLabel(GameObject* row, const std::string& en, const std::string& ru, const SwitchRowLook& look) {
    // The label runs from 20 right of the bubble to the right inset. With the default look that is
    // from -350 + 40 + 112 = -198 to 350 - 90 = 260, a box 458 wide centred at 31.
    const float left = -look.width / 2 + 40 + look.bubble, right = look.width / 2 - look.labelRightInset;
    Text* text = Label(row, "Label", {(left + right) / 2, 0}, {right - left, look.height}, look.fontSize, kText, en, ru,
                       TextAnchor::MiddleLeft);
    text->wrap = false;
    text->bestFit = true;
    text->minSize = look.minFontSize;
    text->maxSize = look.fontSize;
}

void SwitchRow(GameObject* card, const std::string& name, float y, ButtonType type, UnitShape icon,
               const std::string& en, const std::string& ru, const SwitchRowLook& look) {
    GameObject* row = Row(card, name, y, look);
    auto* face = row->AddComponent<Image>();
    face->sprite = Sprites::RoundedRect(32);
    face->type = ImageType::Sliced;
    face->color = kInset;
    auto* button = row->AddComponent<Button>();
    button->targetGraphic = face;
    GameObject* bubble = Placed("Switch", row, {-look.width / 2 + 20 + look.bubble / 2, 0}, {look.bubble, look.bubble});
    // No sprite yet: the picture depends on the preference, and the switch gets this image as its
    // iconImage below.
    Image* picture = Picture(bubble, nullptr, kAccent);
    auto* sw = row->AddComponent<KButtonSwitch>();
    sw->type = type;
    const int side = static_cast<int>(look.bubble);
    // The order matters: index 0 is the off picture and index 1 the on picture.
    sw->spriteList = {SwitchPicture(name, icon, false, side), SwitchPicture(name, icon, true, side)};
    sw->iconImage = picture;
    RowLabel(row, en, ru, look);
}

}  // namespace scenes
