#include "platform/ui/Text.h"

#include <cmath>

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
    d.clip = at.clip;
    d.richText = richText;
    d.bold = bold;
    // Font sizes follow the vertical scale: a panel growing from nothing grows its texts.
    const float k = std::fabs(at.pixelScale.y);
    d.fontSize = static_cast<float>(fontSize) * k;
    d.bestFit = bestFit;
    d.minSize = static_cast<float>(minSize) * k;
    d.maxSize = static_cast<float>(maxSize) * k;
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
