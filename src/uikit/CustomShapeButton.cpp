#include "uikit/CustomShapeButton.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
// One axis of the sliced mapping: the near border keeps its pixels, the far one is counted
// from the far edge, the middle is scaled across the sprite's middle.
float SlicedAxis(float p, float rect, float tex, float nearBorder, float farBorder) {
    if (p < nearBorder) return p;
    if (p > rect - farBorder) return tex - (rect - p);
    const float middle = rect - nearBorder - farBorder;
    if (middle <= 0) return nearBorder;
    return nearBorder + (p - nearBorder) / middle * (tex - nearBorder - farBorder);
}
}  // namespace

void CustomShapeButton::Start() { image_ = GetComponent<Image>(); }

Vector2Int CustomShapeButton::PixelAt(Vector2 p, Vector2 r, Vector2 size, SpriteBorder border, bool sliced) {
    float px = 0, py = 0;
    if (sliced) {
        px = SlicedAxis(p.x, r.x, size.x, border.left, border.right);
        py = SlicedAxis(p.y, r.y, size.y, border.bottom, border.top);
    } else {
        px = r.x > 0 ? size.x * p.x / r.x : 0;
        py = r.y > 0 ? size.y * p.y / r.y : 0;
    }
    return {static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py))};
}

bool CustomShapeButton::IsRaycastLocationValid(Vector2 screenPoint) {
    if (removed_) return true;
    if (!image_) image_ = GetComponent<Image>();
    const Image* image = image_.Get();
    if (!image || !image->sprite) return true;
    const Sprite& sprite = *image->sprite;
    GameObject& o = *gameObject();
    // The point from the rectangle's lower-left corner: local (from the pivot) + pivot x size.
    const Rect rect = RectTransform::LocalRect(o);
    const Vector2 local = RectTransform::ScreenToLocal(o, screenPoint);
    const Vector2 r{rect.width, rect.height};
    const Vector2 p{local.x - rect.x, local.y - rect.y};
    const bool sliced = image->type == ImageType::Sliced && !sprite.border.IsZero();
    const Vector2Int px =
        PixelAt(p, r, {static_cast<float>(sprite.Width()), static_cast<float>(sprite.Height())}, sprite.border, sliced);
    const Expected<Rgba8> pixel = sprite.ReadPixel(px.x, px.y);
    if (!pixel) {
        Log::Error(std::string(kUnreadableText) + pixel.Why());
        // From now on the whole rectangle takes the pointer, this test included.
        removed_ = true;
        Destroy(this);
        return true;
    }
    return pixel->a > 0;
}
