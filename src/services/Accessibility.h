// The accessibility options: four switches the player sets in the settings, each an
// observable value kept in the key-value store beside the sound switch, and the look they
// make (the theme) that the scene builders, the board's pictures and the motion code read.
//
//   colorBlind     "ColorBlind"     blocks orange on a neutral board, the trace sky blue
//                                   (no red against green), and each figure family's blocks
//                                   and previews carry a pattern of their own: shape, not
//                                   only colour, tells the families apart.
//   highContrast   "HighContrast"   a near-black board and background, cells and blocks
//                                   with strong outlines, every text pushed to white (or to
//                                   black where it was dark on a light face).
//   reducedMotion  "ReducedMotion"  no particle bursts; fades, slides, panel motion and the
//                                   result window's pop-in at a quarter of their length; the
//                                   score label jumping to its value instead of counting. A
//                                   looping decoration (a jelly or pulse loop) asks
//                                   ReducedMotion() when it starts and stays still.
//   largerText     "LargerText"     every text drawn 1.25 times larger; a best-fit label
//                                   may grow up to that but still fits its box.
//
// A missing key reads as off; a switch is stored as 1 or 0 (any positive value reads as
// on). The values load once per engine run, on first use, and each change is written to
// the store in the call that made it. A change shows at once: the themed pictures
// (KThemed) and the text scale follow the values, and motion asks at each start.
//
//   Accessibility::reducedMotion().SetValue(true);   // "ReducedMotion" = 1, at once
//   if (Accessibility::ReducedMotion()) return;       // a decoration that should stay still
//   tween = ...(duration * Accessibility::MotionScale());
#pragma once

#include <memory>

#include "platform/engine/Math.h"
#include "platform/rx/Property.h"

class Sprite;

// What a themed picture is, so the theme can give it its colour.
enum class ThemeRole : int {
    Background,    // the scene's backdrop
    Frame,         // the board under the cells
    EmptyCell,     // an empty cell of the board
    Block,         // a placed block
    PreviewPanel,  // the panel under a figure preview
    PreviewSlot,   // the faint grid of a preview
    PreviewBlock,  // a block of a preview
    TraceBlock,    // the block picture of a traced cell
    TraceGlow,     // its glow
    Particle,      // the squares of a removal
    Pattern,       // the family pattern over a block (shown with colorBlind)
    CellOutline,   // the outline of a cell (shown with highContrast)
    BlockOutline,  // the outline of a block (shown with highContrast)
};

// The colours of one look, and which decorations show.
struct Theme {
    Color background, frame, emptyCell, block, previewPanel, previewSlot, previewBlock, traceBlock, traceGlow, particle;
    Color pattern;       // the family patterns' ink
    Color cellOutline;   // the cell outlines'
    Color blockOutline;  // the block outlines'
    bool patterns = false;
    bool outlines = false;
    bool strongText = false;

    Color Of(ThemeRole role) const;
    // Whether a picture of that role shows in this look (patterns and outlines only with
    // their option).
    bool Shows(ThemeRole role) const;
};

class Accessibility {
public:
    Accessibility() = delete;

    static rx::Property<bool>& colorBlind();     // "ColorBlind", default off
    static rx::Property<bool>& highContrast();   // "HighContrast", default off
    static rx::Property<bool>& reducedMotion();  // "ReducedMotion", default off
    static rx::Property<bool>& largerText();     // "LargerText", default off

    // Loads the four values now (any first use does): the program calls it before the
    // first scene, so the text scale holds from the first frame.
    static void Load();

    static constexpr const char* kColorBlindKey = "ColorBlind";
    static constexpr const char* kHighContrastKey = "HighContrast";
    static constexpr const char* kReducedMotionKey = "ReducedMotion";
    static constexpr const char* kLargerTextKey = "LargerText";

    static constexpr float kReducedMotionScale = 0.25f;
    static constexpr float kLargerTextScale = 1.25f;

    // The single queries the motion code reads.
    static bool ReducedMotion() { return reducedMotion().Value(); }
    // A fade's or slide's length multiplier: 0.25 with reduced motion, else 1.
    static float MotionScale() { return ReducedMotion() ? kReducedMotionScale : 1.0f; }
    // The text size multiplier: 1.25 with larger text, else 1.
    static float TextScale() { return largerText().Value() ? kLargerTextScale : 1.0f; }

    // The look of the options as they are now, and of a given pair of them.
    static Theme CurrentTheme();
    static Theme ThemeFor(bool colorBlind, bool highContrast);

    // The pattern of a figure family (1 … 7, the catalogue's id / 100), white ink on a
    // transparent square of `side` pixels: dots, stripes, a cross, rings, a checker, a
    // hollow diamond, bars. Family 0 (a block restored from the record, whose figure is
    // not kept) has no pattern: null.
    static constexpr int kFamilies = 7;
    static std::shared_ptr<Sprite> Pattern(int family, int side);
    // A rounded-square outline of `side` pixels, `thickness` wide, for the high contrast look.
    static std::shared_ptr<Sprite> Outline(int side, int thickness);
};
