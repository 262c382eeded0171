// How big text comes out in a face at a size. The text layout needs only this, so it can
// be checked without drawing a pixel. Sizes are whole pixels (the em size).
#pragma once

#include <string_view>

class FontMetrics {
public:
    virtual ~FontMetrics() = default;

    // False when the regular face could not be opened: nothing can be measured or drawn.
    virtual bool Available() const = 0;
    // Whether bold runs get a bold face (false: they fall back to the regular one).
    virtual bool HasBold() const = 0;
    // Advance width of a UTF-8 string on one line.
    virtual int Width(std::string_view utf8, int size, bool bold) = 0;
    // Distance from one line's top to the next at line spacing 1.
    virtual int LineSkip(int size) = 0;
    // Height of one rendered line (ascent + descent).
    virtual int Height(int size) = 0;
};
