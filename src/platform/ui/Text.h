// A text label: UTF-8 (Cyrillic included), bold runs with <b>…</b>, sized in canvas
// units or fitted to its rectangle between a smallest and a largest size. A text takes
// pointer input only when raycastTarget is set (off by default).
//
// Two settings of the engine run change how every text draws (the accessibility options
// set them): a scale on its size (a best-fit text may grow to its largest size times the
// scale, and still fits its rectangle: its smallest size stays), and strong colours (a
// light text drawn white, a dark one black, its alpha kept).
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiClone.h"

class Text : public Graphic {
public:
    Text();

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    float lineSpacing = 1;
    bool wrap = true;      // break lines to fit the width; false: one line per line break
    bool richText = true;  // <b>…</b> markup
    bool bold = false;     // the whole text bold

    static void SetScale(float scale);  // 1 by default
    static float Scale();
    static void SetStrongColours(bool on);  // off by default
    static bool StrongColours();

    void AppendDraw(const GraphicPlacement& at, DrawList& out) const override;
    std::unique_ptr<Component> Clone() const override { return UiClone(*this); }
};
