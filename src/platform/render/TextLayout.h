// Lays a text out in its rectangle: bold markup, explicit line breaks, word wrap at
// spaces, best-fit sizing, alignment and line spacing. Pure arithmetic over FontMetrics,
// so the breaks and sizes can be checked without drawing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/FontMetrics.h"
#include "platform/ui/DrawList.h"

// A stretch of text in one face.
struct TextPiece {
    std::string text;
    bool bold = false;
    bool operator==(const TextPiece&) const = default;
};

struct TextRunLayout {
    std::string text;  // may hold spaces; never a line break
    bool bold = false;
    float x = 0;  // from the line's left edge
    float width = 0;
};

struct TextLineLayout {
    std::vector<TextRunLayout> runs;  // faces alternate from run to run
    float x = 0;                      // from the rectangle's left edge (alignment applied)
    float y = 0;                      // line top, from the rectangle's top edge
    float width = 0;

    std::string Text() const;  // the runs joined
};

struct TextLayoutResult {
    int fontSize = 0;  // the size used (best fit's pick)
    std::vector<TextLineLayout> lines;
    float width = 0;    // widest line
    float height = 0;   // from the first line's top to the last one's bottom
    bool fits = false;  // every line within the width, all within the height
};

class TextLayout {
public:
    // Lays `text` out in `text.rect` (its position is ignored: lines are placed relative to
    // the rectangle's top-left corner). Without fonts the result has no lines.
    static TextLayoutResult Layout(const TextDraw& text, FontMetrics& fonts);

    // Splits markup into pieces: <b>…</b> marks bold (nesting allowed); a tag without its
    // partner stays as typed, as does every tag when richText is off. `bold` makes it all bold.
    static std::vector<TextPiece> Parse(std::string_view text, bool richText, bool bold);

private:
    static TextLayoutResult LayoutAtSize(const std::vector<TextPiece>& pieces, const TextDraw& text, int size,
                                         FontMetrics& fonts);
};
