#include "icon/IconArt.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "scenes/BoardPalette.h"
#include "scenes/Palette.h"

namespace icon {
namespace {

// Inside the freedesktop guidance of a little margin round a square icon.
constexpr double kTileMargin = 0.04, kTileRadius = 0.19;
constexpr double kFrameInset = 0.12, kFrameRadius = 0.08;
constexpr double kCellGap = 0.018, kCellRadius = 0.035;
constexpr double kBoardPad = 0.035;  // between the frame's edge and the cells
// A block is lighter on top and has a darker lip at the bottom, as the game's block picture.
constexpr double kLip = 0.22;    // of the cell's height
constexpr float kShade = 0.78f;  // the lip's brightness
constexpr float kLight = 1.10f;  // the top's brightness
constexpr int kSamples = 4;      // per pixel and axis

struct Straight {
    float r, g, b, a;
};

Color Opaque(Color c) { return {c.r, c.g, c.b, 1}; }
Straight FromColor(Color c) { return {c.r, c.g, c.b, c.a}; }
Straight Scaled(Color c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

// Signed distance from (x, y) to a rounded box (negative inside).
double RoundedBox(double x, double y, const Box& b, double radius) {
    const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    const double hx = (b.x1 - b.x0) / 2 - radius, hy = (b.y1 - b.y0) / 2 - radius;
    const double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// "over": src on top of dst, both straight alpha.
Straight Over(Straight dst, Straight src) {
    const float a = src.a + dst.a * (1 - src.a);
    if (a <= 0) return {0, 0, 0, 0};
    const auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

// The colour of one sample point (icon units).
Straight Sample(double x, double y) {
    Straight out{0, 0, 0, 0};
    if (RoundedBox(x, y, TileBox(), kTileRadius) > 0) return out;
    out = Over(out, FromColor(Palette::background));
    if (RoundedBox(x, y, FrameBox(), kFrameRadius) > 0) return out;
    out = Over(out, FromColor(BoardPalette::frame));
    const std::vector<std::string>& board = Board();
    for (int row = 0; row < static_cast<int>(board.size()); ++row) {
        for (int column = 0; column < static_cast<int>(board[row].size()); ++column) {
            const Box cell = CellBox(column, row);
            if (RoundedBox(x, y, cell, kCellRadius) > 0) continue;
            const char what = board[row][column];
            if (what == '.') return Over(out, FromColor(BoardPalette::emptyCell));
            // The traced cell in the trace's warm glow, made opaque to read at 32 pixels.
            const Color face = what == 't' ? Opaque(BoardPalette::traceGlow) : BoardPalette::block;
            const double lipTop = cell.y1 - (cell.y1 - cell.y0) * kLip;
            const double topEnd = cell.y0 + (cell.y1 - cell.y0) * 0.12;
            if (y > lipTop) return Over(out, Scaled(face, kShade));
            if (y < topEnd) return Over(out, Scaled(face, kLight));
            return Over(out, FromColor(face));
        }
    }
    return out;
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

const std::vector<std::string>& Board() {
    // A figure just set: an L of four on a nearly full bottom row, the trace's next cell warm.
    static const std::vector<std::string> board = {
        "..t.",
        ".b..",
        ".bb.",
        "b.bb",
    };
    return board;
}

Box TileBox() { return {kTileMargin, kTileMargin, 1 - kTileMargin, 1 - kTileMargin}; }
Box FrameBox() { return {kFrameInset, kFrameInset, 1 - kFrameInset, 1 - kFrameInset}; }

Box CellBox(int column, int row) {
    const Box f = FrameBox();
    const double inner = (f.x1 - f.x0) - 2 * kBoardPad;
    const int n = static_cast<int>(Board().size());
    const double step = (inner + kCellGap) / n;
    const double x0 = f.x0 + kBoardPad + column * step, y0 = f.y0 + kBoardPad + row * step;
    return {x0, y0, x0 + step - kCellGap, y0 + step - kCellGap};
}

RgbaImage Draw(int size) {
    assert(size >= 16 && size <= 1024);
    RgbaImage image(size, size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // The samples are averaged premultiplied, then made straight again.
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double x = (px + (sx + 0.5) / kSamples) / size;
                    const double y = (py + (sy + 0.5) / kSamples) / size;
                    const Straight s = Sample(x, y);
                    r += s.r * s.a;
                    g += s.g * s.a;
                    b += s.b * s.a;
                    a += s.a;
                }
            }
            const double n = kSamples * kSamples;
            Rgba8 c{};
            if (a > 0) {
                c = {Byte(static_cast<float>(r / a)), Byte(static_cast<float>(g / a)), Byte(static_cast<float>(b / a)),
                     Byte(static_cast<float>(a / n))};
            }
            image.Set(px, py, c);
        }
    }
    return image;
}

}  // namespace icon
