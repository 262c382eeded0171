/*
 * Turns the image's settings into at most one ImageDraw, with its measures in screen pixels. A
 * transparent image or an empty fill adds nothing, and a sliced image without a border or a
 * completely filled one is drawn as Simple. These substitutions touch the draw item alone, so the
 * component keeps its settings.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

void Image::SetNativeSize() {
    // Without a sprite there is no size to take, so the rectangle stays as it is.
    if (!sprite || gameObject() == nullptr) return;
    RectTransform::SetSize(*gameObject(), {static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height())});
}

void Image::AppendDraw(const GraphicPlacement& at, DrawList& out) const {
    ImageDraw d;
    d.rect = at.rect;
    d.pivot = at.pivot;
    d.rotation = at.rotation;
    d.color = FinalColor(at.alpha);
    d.clip = at.clip;
    if (d.color.a <= 0) return;
    d.sprite = sprite;
    d.spriteVersion = sprite ? sprite->Version() : 0;
    d.type = type;
    if (type == ImageType::Sliced) {
        if (!sprite || sprite->border.IsZero()) {
            d.type = ImageType::Simple;
        } else {
            // The absolute value keeps the borders positive when an axis is mirrored by a negative
            // scale.
            const float sx = std::fabs(at.pixelScale.x), sy = std::fabs(at.pixelScale.y);
            SpriteBorder b{sprite->border.left * sx, sprite->border.bottom * sy, sprite->border.right * sx,
                           sprite->border.top * sy};
            // A rectangle narrower than its two borders shows them shrunk alike.
            const float h = b.left + b.right, v = b.top + b.bottom;
            // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and just
            // meet. The height is handled separately.
            if (h > d.rect.width && h > 0) {
                const float k = d.rect.width / h;
                b.left *= k;
                b.right *= k;
            }
            if (v > d.rect.height && v > 0) {
                const float k = d.rect.height / v;
                b.top *= k;
                b.bottom *= k;
            }
            d.sliceBorder = b;
        }
    } else if (type == ImageType::Filled) {
        d.fillMethod = fillMethod;
        // The number of valid origins depends on the method, so an origin of 3 left over from
        // Radial360 becomes 1 for the others.
        const int origins = fillMethod == FillMethod::Radial360 ? 4 : 2;
        d.fillOrigin = std::clamp(fillOrigin, 0, origins - 1);
        d.fillClockwise = fillClockwise;
        d.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (d.fillAmount <= 0) return;
        if (d.fillAmount >= 1) {
            d.type = ImageType::Simple;
            d.fillAmount = 1;
        }
    }
    // Added last, so the early returns above leave the list untouched.
    out.Add<ImageDraw>() = std::move(d);
}

std::unique_ptr<Component> Image::Clone() const {
    auto copy = UiClone(*this);
    static_cast<Image&>(*copy).hitTest = nullptr;
    return copy;
}

bool Image::AcceptsPoint(Vector2, Vector2 localPoint) const { return !hitTest || hitTest(localPoint); }
