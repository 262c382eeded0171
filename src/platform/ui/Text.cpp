#include "platform/ui/Text.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace {
struct TextLook {
    float scale = 1;
    bool strong = false;
};
TextLook& Look() { return Engine::Current().State<TextLook>(); }
}  // namespace

void Text::SetScale(float scale) { Look().scale = scale > 0 ? scale : 1.0f; }
float Text::Scale() { return Look().scale; }
void Text::SetStrongColours(bool on) { Look().strong = on; }
bool Text::StrongColours() { return Look().strong; }

Text::Text() {
    raycastTarget = false;
    color = Color::Rgb(0x323232);
}

void Text::AppendDraw(const GraphicPlacement& at, DrawList& out) const {
    if (text.empty()) return;
    TextDraw d;
    d.rect = at.rect;
    d.pivot = at.pivot;
    d.rotation = at.rotation;
    d.color = FinalColor(at.alpha);
    if (d.color.a <= 0) return;
    const TextLook& look = Look();
    if (look.strong) {
        const float light = 0.2126f * d.color.r + 0.7152f * d.color.g + 0.0722f * d.color.b;
        const float v = light >= 0.45f ? 1.0f : 0.0f;
        d.color = {v, v, v, d.color.a};
    }
    d.clip = at.clip;
    d.richText = richText;
    d.bold = bold;
    // Font sizes follow the vertical scale: a panel growing from nothing grows its texts.
    const float k = std::fabs(at.pixelScale.y);
    d.fontSize = static_cast<float>(fontSize) * k * look.scale;
    d.bestFit = bestFit;
    d.minSize = static_cast<float>(minSize) * k;
    d.maxSize = static_cast<float>(maxSize) * k * look.scale;
    d.hAlign = HorizontalOf(alignment);
    d.vAlign = VerticalOf(alignment);
    d.lineSpacing = lineSpacing;
    d.wrap = wrap;
    // The text goes into the buffer the item had in the last build: no allocation while it
    // stays the same.
    TextDraw& slot = out.Add<TextDraw>();
    std::string buffer = std::move(slot.text);
    slot = std::move(d);
    buffer.assign(text);
    slot.text = std::move(buffer);
}
