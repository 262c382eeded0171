// The board's pictures, drawn in code once per run (white, so an image's colour tints
// them) and kept in the sprite registry under "board/…".
#pragma once

#include <memory>

class Sprite;

struct BoardSprites {
    // A flat rounded tile with a faint light-from-above shade.
    static std::shared_ptr<Sprite> Cell(int side);
    // A rounded tile with a bevel: lit top rim, shaded bottom, a soft edge line.
    static std::shared_ptr<Sprite> Block(int side);
    // A soft halo around a rounded square of `inner` pixels, on a sprite of `side`.
    static std::shared_ptr<Sprite> Glow(int side, int inner);
    // A small rounded square for particles.
    static std::shared_ptr<Sprite> Particle(int side);
    // The outline of a rounded square with corners of `radius` and a line of `thickness`
    // pixels, 9-sliced at the corners: drawn sliced it rings a rectangle of any size (the
    // keyboard's cell cursor and focus ring).
    static std::shared_ptr<Sprite> Frame(int radius, int thickness);
};
