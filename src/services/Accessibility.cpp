/*
 * Keeps four on/off settings in step with the key-value store and turns two of them into colours
 * and painted sprites. The settings live in one state object per engine, reached through Values();
 * the first access constructs it, which reads the store and links the write-back and text effects.
 * ThemeFor, Pattern and Outline work from their arguments alone, while CurrentTheme feeds ThemeFor
 * the live values. Painted sprites are registered under a key built from their parameters, so an
 * equal request gets the same picture back.
 */
#include "services/Accessibility.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpritePainter.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "scenes/BoardPalette.h"
#include "scenes/Palette.h"

namespace {

// The four switches of one engine run, loaded on first use and written back at once (a
// first start creates the four keys; a switch stored as 5 or -1 is rewritten as 1 or 0).
// The text scale of the UI follows the larger-text switch from then on.
struct AccessibilityValues {
    rx::Property<bool> colorBlind{false};
    rx::Property<bool> highContrast{false};
    rx::Property<bool> reducedMotion{false};
    rx::Property<bool> largerText{false};
    // Declared after the values, so the links end before the values they watch.
    std::vector<rx::Subscription> links;

    AccessibilityValues() {
        KeyValueStore& store = Host::Store();
        Bind(store, colorBlind, Accessibility::kColorBlindKey);
        Bind(store, highContrast, Accessibility::kHighContrastKey);
        Bind(store, reducedMotion, Accessibility::kReducedMotionKey);
        Bind(store, largerText, Accessibility::kLargerTextKey);
        // The two text links come after the Bind calls because Subscribe also delivers the current
        // value: Text then starts straight from the loaded switches, not from the defaults.
        links.push_back(
            largerText.Subscribe([](const bool& on) { Text::SetScale(on ? Accessibility::kLargerTextScale : 1.0f); }));
        links.push_back(highContrast.Subscribe([](const bool& on) { Text::SetStrongColours(on); }));
    }

    // The stored value is read before the write-back is subscribed. In the other order the
    // subscription's first call would store the default 0 over a saved 1 before it was read. The
    // lambda keeps only the `key` pointer, so the key has to outlive the link, as the constants
    // passed here do.
    void Bind(KeyValueStore& store, rx::Property<bool>& value, const char* key) {
        value.SetValue(store.GetInt(key, 0) > 0);
        links.push_back(value.Subscribe([key](const bool& on) { Host::Store().SetInt(key, on ? 1 : 0); }));
    }
};

AccessibilityValues& Values() { return Engine::Current().State<AccessibilityValues>(); }

// The colour-blind look: blue against orange, the pair the common colour blindnesses keep
// apart, on a neutral grey-blue board.
constexpr Color kOrange = Color::Rgb(0xE69F00);
constexpr Color kSkyBlue = Color::Rgb(0x56B4E9);
constexpr Color kDeepBlue = Color::Rgb(0x0B3A66);

// The family patterns on a unit square (y up): a signed distance, negative inside the ink.
float FamilyShape(int family, Vector2 u) {
    using P = SpritePainter;
    const Vector2 c{0.5f, 0.5f};
    switch (family) {
        case 1: {  // four dots
            // The start value 1 lies well outside the ink, so the first union simply takes the
            // first dot's distance. The loops below that begin with 1 rely on the same thing.
            float d = 1;
            for (float x : {0.32f, 0.68f})
                for (float y : {0.32f, 0.68f}) d = P::Union(d, P::Circle(u, {x, y}, 0.1f));
            return d;
        }
        case 2: {  // diagonal stripes
            // `s` counts stripe periods along the diagonal and `f` is the place within one period;
            // ink covers f from 0.3 to 0.7. The last factor turns periods into true distance,
            // since x + y grows by 1.414 per unit across the stripes. At (0.5, 0.35), s = 2.5 and
            // f = 0.5, giving about -0.048: inside the ink.
            const float s = (u.x + u.y) / 0.34f;
            const float f = s - std::floor(s);
            return (std::fabs(f - 0.5f) - 0.2f) * 0.34f / 1.414f;
        }
        case 3:  // a cross
            return P::Union(P::Box(u, c, {0.3f, 0.07f}), P::Box(u, c, {0.07f, 0.3f}));
        case 4:  // two rings
            return P::Union(P::Ring(u, c, 0.3f, 0.05f), P::Ring(u, c, 0.12f, 0.045f));
        case 5: {  // a checker of four squares
            // Just the two squares on the rising diagonal are inked; the other two quarters stay
            // clear and make the checker.
            float d = 1;
            for (Vector2 q : {Vector2{0.34f, 0.34f}, Vector2{0.66f, 0.66f}})
                d = P::Union(d, P::Box(u, q, {0.14f, 0.14f}));
            return d;
        }
        case 6:  // a hollow diamond (a filled one would read close to the cross)
            // Adding 0.05, taking the absolute value and subtracting 0.05 keeps a band 0.1 wide
            // just inside the edge: a distance of -0.05 becomes -0.05 (ink), while -0.2 near the
            // middle becomes 0.1 (clear).
            return std::fabs(P::Polygon(u, {{0.5f, 0.18f}, {0.82f, 0.5f}, {0.5f, 0.82f}, {0.18f, 0.5f}}) + 0.05f) -
                0.05f;
        case 7: {  // three level bars
            float d = 1;
            for (float y : {0.3f, 0.5f, 0.7f}) d = P::Union(d, P::Box(u, {0.5f, y}, {0.3f, 0.045f}));
            return d;
        }
        // A positive distance means no ink, so an unknown family draws nothing.
        default: return 1;
    }
}

}  // namespace

void Accessibility::Load() { Values(); }
rx::Property<bool>& Accessibility::colorBlind() { return Values().colorBlind; }
rx::Property<bool>& Accessibility::highContrast() { return Values().highContrast; }
rx::Property<bool>& Accessibility::reducedMotion() { return Values().reducedMotion; }
rx::Property<bool>& Accessibility::largerText() { return Values().largerText; }

// The result is a copy of the look at this moment; a caller that holds on to it does not see later
// switch changes.
Theme Accessibility::CurrentTheme() { return ThemeFor(colorBlind().Value(), highContrast().Value()); }

// Builds the look in layers: the normal palette first, then the colour-blind changes, then the
// high-contrast ones. Order matters where both options set a colour: with both on, the pattern ink
// ends as black at 0.9, not deep blue at 0.85, while the particles keep their colour-blind tint
// because high contrast leaves them alone.
Theme Accessibility::ThemeFor(bool colorBlind, bool highContrast) {
    Theme t;
    t.background = Palette::background;
    t.frame = BoardPalette::frame;
    t.emptyCell = BoardPalette::emptyCell;
    t.block = BoardPalette::block;
    t.previewPanel = BoardPalette::previewPanel;
    t.previewSlot = BoardPalette::previewSlot;
    t.previewBlock = BoardPalette::previewBlock;
    t.traceBlock = BoardPalette::traceBlock;
    t.traceGlow = BoardPalette::traceGlow;
    t.particle = BoardPalette::particle;
    t.pattern = Color::Rgb(0x1E2A3A, 0.8f);
    t.cellOutline = Color::Rgb(0xFFFFFF);
    t.blockOutline = Color::Rgb(0x000000);
    if (colorBlind) {
        t.patterns = true;
        t.frame = Color::Rgb(0x2B2F36);
        t.emptyCell = Color::Rgb(0x454B55);
        t.previewPanel = Color::Rgb(0x2B2F36);
        t.previewSlot = Color::Rgb(0x3A4048);
        t.block = t.previewBlock = kOrange;
        t.particle = Color::Rgb(0xF5C76A);
        t.traceBlock = Color::Rgb(0x8FD0F5, 0.95f);
        t.traceGlow = Color(kSkyBlue.r, kSkyBlue.g, kSkyBlue.b, 0.6f);
        t.pattern = Color(kDeepBlue.r, kDeepBlue.g, kDeepBlue.b, 0.85f);
    }
    if (highContrast) {
        t.outlines = true;
        t.strongText = true;
        t.background = Color::Rgb(0x050505);
        t.frame = Color::Rgb(0x000000);
        t.emptyCell = Color::Rgb(0x1C1C1C);
        t.previewPanel = Color::Rgb(0x000000);
        t.previewSlot = Color::Rgb(0x262626);
        // With both options on the blocks stay orange, so the colour-blind choice survives the
        // high-contrast layer.
        if (!colorBlind) t.block = t.previewBlock = Color::Rgb(0xFFD23F);
        t.traceBlock = Color::Rgb(0xFFFFFF);
        t.traceGlow = Color::Rgb(0x7FDBFF, 0.7f);
        t.pattern = Color::Rgb(0x000000, 0.9f);
    }
    return t;
}

Color Theme::Of(ThemeRole role) const {
    switch (role) {
        case ThemeRole::Background: return background;
        case ThemeRole::Frame: return frame;
        case ThemeRole::EmptyCell: return emptyCell;
        case ThemeRole::Block: return block;
        case ThemeRole::PreviewPanel: return previewPanel;
        case ThemeRole::PreviewSlot: return previewSlot;
        case ThemeRole::PreviewBlock: return previewBlock;
        case ThemeRole::TraceBlock: return traceBlock;
        case ThemeRole::TraceGlow: return traceGlow;
        case ThemeRole::Particle: return particle;
        case ThemeRole::Pattern: return pattern;
        case ThemeRole::CellOutline: return cellOutline;
        case ThemeRole::BlockOutline: return blockOutline;
    }
    // Reached only by a value outside the enum, such as a cast integer; a new role needs its own
    // case above or it comes out white.
    return Color::White();
}

bool Theme::Shows(ThemeRole role) const {
    if (role == ThemeRole::Pattern) return patterns;
    if (role == ThemeRole::CellOutline || role == ThemeRole::BlockOutline) return outlines;
    return true;
}

std::shared_ptr<Sprite> Accessibility::Pattern(int family, int side) {
    if (family < 1 || family > kFamilies || side <= 0) return nullptr;
    // The size is part of the key, so each side length is painted for itself rather than scaled
    // from another.
    const std::string key = "access/pattern/" + std::to_string(family) + "/" + std::to_string(side);
    if (auto known = Sprites::Find(key)) return known;
    const float k = static_cast<float>(side);
    auto s = SpritePainter::Paint(key, side, side, [family, k](Vector2 p) {
        // Inside the block's face only: the pattern keeps off the rounded rim.
        const float face = SpritePainter::Box(p / k, {0.5f, 0.5f}, {0.38f, 0.38f}, 0.08f);
        // The shapes are defined on a unit square but the painter works in pixels, so the point is
        // divided by `k` and the distance multiplied back. Without the second step edges would be
        // measured in fractions of the side. For side 100 the face limits the ink to pixels 12 to
        // 88.
        return SpritePainter::Intersect(FamilyShape(family, p / k), face) * k;
    });
    Sprites::Register(s);
    return s;
}

std::shared_ptr<Sprite> Accessibility::Outline(int side, int thickness) {
    const std::string key = "access/outline/" + std::to_string(side) + "/" + std::to_string(thickness);
    if (auto known = Sprites::Find(key)) return known;
    // The corner radius follows the side, 18 pixels for a side of 100, whatever the thickness.
    const float h = side / 2.0f, r = side * 0.18f, t = static_cast<float>(thickness);
    auto s = SpritePainter::Paint(key, side, side, [h, r, t](Vector2 p) {
        const float d = SpritePainter::Box(p, {h, h}, {h, h}, r);
        // Ink lies where the distance is between -t and 0, so the whole stroke falls inside the
        // square and is not cut at the sprite's edge. With thickness 4, d = -2 gives -2 (ink) and
        // d = -5 gives 1 (clear).
        return std::fabs(d + t / 2) - t / 2;
    });
    Sprites::Register(s);
    return s;
}
