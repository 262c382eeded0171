/*
 * Lays out the kit's show page from a table of sections, each with a title, a height and a
 * builder. For each entry the page makes a card, passes the card's body to the builder and moves
 * down by the height and a gap; at the end it shrinks the whole page if the cards need more room
 * than there is. The pool and animation sections wire their texts and objects into a panel
 * component that updates them later. Animation frames are painted pixel by pixel from distance
 * functions and kept by name, so a second build of the page reuses them.
 */
#include "scenes/KitScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameflow/Setting.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpritePainter.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "scenes/BoardPalette.h"
#include "scenes/Palette.h"
#include "scenes/SceneParts.h"
#include "scenes/KitPads.h"
#include "screens/KitPage.h"
#include "services/KPool.h"
#include "services/KPoolItem.h"
#include "uikit/KAnimator.h"
#include "uikit/KButton.h"
#include "uikit/Kfps.h"

namespace scenes {
namespace {

using parts::kCard;
using parts::kCardRim;
using parts::kQuiet;
using parts::Picture;
using parts::Placed;
using parts::Words;

// The page, top to bottom. Three more sections join from their own files at the merge,
// after these ones:
//   {"Slide-in pads", "Выезжающие панели", …, BuildKitPadsSection},
//   {"Touch pad", "Сенсорная площадка", …, BuildKitTouchPadSection},
//   {"Ad offer popup", "Предложение рекламы", …, BuildKitAdsPopupSection},
const std::vector<KitSection> kSections = {
    {"Object pool", "Пул объектов", 516, BuildKitPoolSection},
    {"Frame animation", "Покадровая анимация", 340, BuildKitAnimationSection},
    {"Frame rate", "Частота кадров", 180, BuildKitFpsSection},
    // These bring their own captions.
    {nullptr, nullptr, 440, BuildKitPads},
    {nullptr, nullptr, 380, BuildKitTouchPad},
    {nullptr, nullptr, 320, BuildKitPopups},
};

// A rounded pill with words that taps as a kit button.
Button* Pill(GameObject* parent, const char* name, const char* action, const char* en, const char* ru, Vector2 at,
             Vector2 size, Color face) {
    GameObject* o = Placed(name, parent, at, size);
    // The picture has to exist first, as KitButton takes it as an argument; the Button returned is
    // the one the kit button refers to.
    Button* button =
        parts::KitButton(o, Picture(o, Sprites::RoundedRect(36), face, ImageType::Sliced), action)->btn.Get();
    Words(Placed("Words", o, {0, 0}, size), en, ru, 42, Palette::title);
    return button;
}

// --- frames drawn in code, in colour (the animator draws them white-tinted)

using Painter = std::function<Color(Vector2 p)>;  // straight colour of the pixel centred at p (y up)

// Paints a square RGBA picture, or returns the one already registered under the name without
// calling the painter. The name must therefore contain everything that changes the picture, as
// "kit/spinner/2/160" holds the turn and the side.
std::shared_ptr<Sprite> PaintColour(const std::string& name, int side, const Painter& paint) {
    if (auto known = Sprites::Find(name)) return known;
    std::vector<uint8_t> px(static_cast<std::size_t>(side) * side * 4);
    // Clamps before scaling, so a colour out of range cannot wrap around in a byte; 0.5 becomes
    // 128.
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (int row = 0; row < side; ++row)
        for (int x = 0; x < side; ++x) {
            // Rows are stored from the top while y points up: with a side of 160, row 0 is sampled
            // at y = 159.5 and row 159 at 0.5.
            const Color c = paint({x + 0.5f, side - row - 0.5f});
            uint8_t* o = px.data() + (static_cast<std::size_t>(row) * side + x) * 4;
            o[0] = byte(c.r);
            o[1] = byte(c.g);
            o[2] = byte(c.b);
            o[3] = byte(c.a);
        }
    auto sprite = std::make_shared<Sprite>(name, side, side, std::move(px));
    // Registering is what lets the next call find the picture instead of painting it again.
    Sprites::Register(sprite);
    return sprite;
}

float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Lays one straight-alpha colour over another. Dividing by the resulting alpha keeps soft edges in
// their own colour: an opaque colour at cover 0.5 over clear comes out unchanged with alpha 0.5,
// not darkened.
Color Over(Color below, Color above, float cover) {
    const float a = above.a * cover;
    const float out = a + below.a * (1 - a);
    // Nothing visible in either colour; returning here also avoids a division by zero.
    if (out <= 0) return Color::Clear();
    const auto mix = [&](float b, float t) { return (t * a + b * below.a * (1 - a)) / out; };
    return {mix(below.r, above.r), mix(below.g, above.g), mix(below.b, above.b), out};
}

// The T figure in one of its four turns on a faint 3 x 3 grid, like an offered figure.
std::shared_ptr<Sprite> SpinnerFrame(int turn, int side) {
    // Cells are column and row, with row 0 at the bottom. The odd block of the T points up, right,
    // down and left in turns 0 to 3, so playing them in order turns it clockwise. The turn indexes
    // this table unchecked and must stay within 0 to 3.
    static const int kCells[4][4][2] = {{{0, 1}, {1, 1}, {2, 1}, {1, 2}},
                                        {{1, 0}, {1, 1}, {1, 2}, {2, 1}},
                                        {{0, 1}, {1, 1}, {2, 1}, {1, 0}},
                                        {{1, 0}, {1, 1}, {1, 2}, {0, 1}}};
    // For a side of 160 a cell is 53.3 wide and a block reaches 23.5 from its centre, which leaves
    // 6.4 between neighbours.
    const float cell = side / 3.0f, half = cell * 0.44f, r = cell * 0.18f;
    return PaintColour("kit/spinner/" + std::to_string(turn) + "/" + std::to_string(side), side, [=](Vector2 p) {
        // Finds the cell the pixel falls in: (80, 150) at a side of 160 is column 1, row 2. Only
        // that cell's block is measured, which is enough because blocks do not reach past their
        // cells.
        const int cx = std::clamp(static_cast<int>(p.x / cell), 0, 2),
                  cy = std::clamp(static_cast<int>(p.y / cell), 0, 2);
        const Vector2 centre{(cx + 0.5f) * cell, (cy + 0.5f) * cell};
        bool filled = false;
        for (const auto& c : kCells[turn]) filled = filled || (c[0] == cx && c[1] == cy);
        const float d = SpritePainter::Box(p, centre, {half, half}, r);
        if (!filled) return Over(Color::Clear(), BoardPalette::previewSlot, Coverage(d));
        // Runs from -0.44 at a block's lower edge to 0.44 at its upper one, so the mix below goes
        // from 0 (clamped) to 0.79.
        const float lift = (p.y - centre.y) / cell;  // lighter toward the top of the block
        Color face = Color::Lerp(BoardPalette::block, BoardPalette::particle, std::clamp(0.35f + lift, 0.0f, 1.0f));
        return Over(Color::Clear(), face, Coverage(d));
    });
}

// A burst in gold: a dot grows into a ring that opens into sparks.
std::shared_ptr<Sprite> BurstFrame(int step, int side) {
    // Steps 0 and 1 are growing dots, 2 a ring around a dot, 3 a thin ring with eight sparks on
    // it, 4 the sparks alone, smaller and further out. A step above 4 would draw the same as 4,
    // under a name of its own.
    const float c = side / 2.0f;
    return PaintColour("kit/burst/" + std::to_string(step) + "/" + std::to_string(side), side, [=](Vector2 p) {
        const Vector2 centre{c, c};
        const Color gold = BoardPalette::boostBadge, cream = BoardPalette::comboText;
        // Far outside any shape, so the first spark always wins the minimum.
        float d = 1e9f;
        switch (step) {
            case 0: d = SpritePainter::Circle(p, centre, c * 0.18f); break;
            case 1: d = SpritePainter::Circle(p, centre, c * 0.36f); break;
            case 2:
                d = SpritePainter::Union(SpritePainter::Ring(p, centre, c * 0.55f, c * 0.09f),
                                         SpritePainter::Circle(p, centre, c * 0.16f));
                break;
            default: {
                // For a side of 160 the sparks sit 49.6 from the centre in step 3 and 65.6 in step
                // 4. There they reach 65.6 + 5.6 = 71.2, still inside the half side of 80.
                const float radius = step == 3 ? c * 0.62f : c * 0.82f;
                const float dot = step == 3 ? c * 0.11f : c * 0.07f;
                for (int k = 0; k < 8; ++k) {
                    // Sparks are 45 degrees apart; 0.39 is about half of that, so the last step's
                    // sparks fall between those of the step before.
                    const float a = k * 3.14159265f / 4 + (step == 3 ? 0.0f : 0.39f);
                    d = std::min(d,
                                 SpritePainter::Circle(p, {c + radius * std::cos(a), c + radius * std::sin(a)}, dot));
                }
                if (step == 3) d = std::min(d, SpritePainter::Ring(p, centre, c * 0.7f, c * 0.03f));
            }
        }
        // A circle of radius 0 gives the plain distance to the centre: cream in the middle, an
        // even mix halfway out, gold at the edge.
        const float glow = std::clamp(1 - SpritePainter::Circle(p, centre, 0) / c, 0.0f, 1.0f);
        return Over(Color::Clear(), Color::Lerp(gold, cream, glow), Coverage(d));
    });
}

// --- the page

GameObject* Card(GameObject* page, const KitSection& s, float top) {
    // Returns the body the section's builder fills. `top` is the card's upper edge on the page,
    // and the rim stands 6 outside the card on each side.
    const float w = KitLayout::kCardWidth;
    GameObject* rim = Placed(std::string("Section ") + (s.titleEn ? s.titleEn : std::to_string(top)), page,
                             {0, top - s.height / 2}, {w + 12, s.height + 12});
    Picture(rim, Sprites::RoundedRect(44), kCardRim, ImageType::Sliced);
    GameObject* card = Placed("Card", rim, {0, 0}, {w, s.height});
    Picture(card, Sprites::RoundedRect(40), kCard, ImageType::Sliced);
    // Such a section gets the whole card, with no title band taken off.
    if (!s.titleEn) return Placed("Body", card, {0, 0}, {w, s.height});  // a section with its own caption
    Words(Placed("Title", card, {0, s.height / 2 - KitLayout::kTitleBand / 2 - 6}, {w - 80, KitLayout::kTitleBand}),
          s.titleEn, s.titleRu, 46, Palette::title, TextAnchor::MiddleLeft);
    const float bodyHeight = s.height - KitLayout::kTitleBand;
    // Shifted down by half the title band, so the body's lower edge meets the card's.
    return Placed("Body", card, {0, -KitLayout::kTitleBand / 2}, {w, bodyHeight});
}

PrefabRef PoolTile() {
    return std::make_shared<Prefab>("Tile", [](GameObject& root) {
        // This root is handed in and not made by RectTransform::Create, so it is marked as a rect
        // here before it is placed.
        root.isRect = true;
        RectTransform::Place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96});
        Picture(&root, Sprites::RoundedRect(24), BoardPalette::block, ImageType::Sliced);
        Words(Placed("Number", &root, {0, 0}, {96, 96}), "", nullptr, 44, BoardPalette::boostBadgeText);
        root.AddComponent<KPoolItem>();
    });
}

}  // namespace

// The table is filled during static initialisation, so initialisers of globals in other files must
// not count on it.
const std::vector<KitSection>& KitSections() { return kSections; }

void BuildKitPoolSection(GameObject* body) {
    // Everything is placed down from the body's upper edge. The last line ends 390 + 38 = 428
    // below it, so the section's height has to leave that much under its title.
    const float top = RectTransform::Size(*body).y / 2;
    // The pool, with its idle clean-up.
    GameObject* strip = Placed("Strip", body, {0, top - 90}, {900, 140});
    Picture(strip, Sprites::RoundedRect(30), BoardPalette::emptyCell, ImageType::Sliced);
    // The pool's parent for copies and also the panel's strip, so both work on the same children.
    // It has no picture of its own; the backing stays on the strip.
    GameObject* row = Placed("Copies", strip, {0, 0}, {900, 140});
    auto* pool = body->AddComponent<KPool>();
    pool->timeAutoClearPool = KitLayout::kPoolIdleSeconds;
    auto tiles = std::make_shared<Pool>();
    tiles->name = KitLayout::kPoolName;
    tiles->templateObject = PoolTile();
    tiles->parent = row;
    pool->poolSetupList.push_back(tiles);

    auto* panel = body->AddComponent<KitPoolPanel>();
    // Must be the name the pool entry was given above, since the panel is told its pool by name
    // and not by pointer.
    panel->poolName = KitLayout::kPoolName;
    panel->strip = row;
    panel->takeButton = Pill(body, "Take", KitPoolPanel::kTakeAction, "Take", "Взять", {-180, top - 230}, {320, 104},
                             BoardPalette::block);
    panel->giveBackButton = Pill(body, "GiveBack", KitPoolPanel::kGiveBackAction, "Give back", "Вернуть",
                                 {180, top - 230}, {320, 104}, BoardPalette::boostFace);
    panel->countsText = Words(Placed("Counts", body, {0, top - 322}, {900, 56}), "", nullptr, 40, Palette::title);
    Text* cleanUp = Words(Placed("CleanUp", body, {0, top - 390}, {900, 76}), "", nullptr, 28, kQuiet);
    cleanUp->wrap = true;
    panel->cleanUpText = cleanUp;
    // Comes last, when the fields are set: the two texts were made empty and would show nothing
    // until something refreshed them.
    panel->Refresh();
}

void BuildKitAnimationSection(GameObject* body) {
    const float top = RectTransform::Size(*body).y / 2;
    constexpr int kSide = 160;
    auto* panel = body->AddComponent<KitAnimationPanel>();

    // A spinner that loops forever: each turn of the T held a random 0.25 … 0.6 s.
    GameObject* spin = Placed("Spinner", body, {-330, top - 110}, {kSide, kSide});
    // No picture yet: the animator supplies the frames. The white tint leaves their colours as
    // painted.
    Picture(spin, nullptr, Color::White());
    auto* spinner = spin->AddComponent<KAnimator>();
    // Only the first turn carries the pass event, so it comes once in four frames. A pass takes
    // between 4 * 0.25 = 1 and 4 * 0.6 = 2.4 seconds.
    for (int turn = 0; turn < 4; ++turn)
        spinner->frameList.push_back(
            {SpinnerFrame(turn, kSide), 0.25f, 0.6f, turn == 0 ? KitAnimationPanel::kPassEvent : ""});
    Words(Placed("SpinnerCaption", body, {-330, top - 212}, {300, 44}), "loops forever", "без конца", 28, kQuiet);
    panel->passText = Words(Placed("Passes", body, {-330, top - 250}, {300, 40}), "", nullptr, 28, Palette::title);

    // A burst that plays twice and fades out; "Play again" brings it back.
    GameObject* burst = Placed("Burst", body, {30, top - 110}, {kSide, kSide});
    Picture(burst, nullptr, Color::White());
    auto* bursts = burst->AddComponent<KAnimator>();
    bursts->loopCount = 2;
    // Equal shortest and longest times make the pace fixed: 5 frames of 0.12 s are 0.6 s a pass,
    // 1.2 s for both.
    for (int step = 0; step < 5; ++step) bursts->frameList.push_back({BurstFrame(step, kSide), 0.12f, 0.12f, ""});
    Words(Placed("BurstCaption", body, {30, top - 212}, {380, 44}), "two passes, then a fade", "два круга и тает", 28,
          kQuiet);
    // The panel needs the burst's object to bring it back when "Play again" is tapped.
    panel->fading = burst;
    Pill(body, "Replay", KitAnimationPanel::kReplayAction, "Play again", "Ещё раз", {330, top - 110}, {270, 104},
         BoardPalette::boostFace);
}

void BuildKitFpsSection(GameObject* body) {
    GameObject* value = Placed("Fps", body, {-330, 0}, {220, 90});
    Words(value, "", nullptr, 72, BoardPalette::comboText);
    // Sits on the object that holds the text and is given no reference to it, so the two have to
    // stay together.
    value->AddComponent<Kfps>();
    Text* caption = Words(
        Placed("FpsCaption", body, {110, 0}, {620, 80}), "frames a second of game time,\nmeasured four times a second",
        "кадров в секунду игрового времени,[enter]замер четыре раза в секунду", 28, kQuiet, TextAnchor::MiddleLeft);
    caption->wrap = true;
}

void BuildKitScene() { BuildKitPage(kSections); }

// Builds the whole scene around the given sections, in their order. An empty list gives a page
// with its headings and no cards.
void BuildKitPage(const std::vector<KitSection>& sections) {
    GameObject::Create("Setting", nullptr)->AddComponent<Setting>();  // the sound switches as the player left them

    GameObject* canvas = RectTransform::Create("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    parts::Backdrop(canvas);

    Words(Placed("Title", canvas, {0, 862}, {900, 100}), "Kit", "Набор", 84, Palette::title);
    Words(Placed("Subtitle", canvas, {0, 790}, {900, 50}), "the pieces a later game builds on, to try",
          "детали для будущих игр: можно потрогать", 32, kQuiet);

    // The cards, top to bottom; a page taller than the room shrinks as a whole.
    GameObject* page = Placed("Page", canvas, {0, 0}, {1080, 1920});
    float top = KitLayout::kTop;
    for (const KitSection& s : sections) {
        // A section without a builder takes no room: neither its height nor a gap is counted.
        if (s.build == nullptr) continue;
        // The body has its size before the builder runs, which the builders that read
        // RectTransform::Size depend on.
        s.build(Card(page, s, top));
        top -= s.height + KitLayout::kGap;
    }
    // Takes back the gap added after the last card, so only the gaps between cards count.
    const float used = KitLayout::kTop - (top + KitLayout::kGap);
    const float room = KitLayout::kTop - KitLayout::kBottom;
    if (used > room) {
        // Applied after the sections are built, so they lay themselves out in unscaled units. 2000
        // units of cards in a room of 1500 give 0.75.
        const float k = room / used;
        page->transform.localScale = {k, k, 1};
        // Scaling works about the page's centre and would pull the first card's upper edge from
        // kTop down to kTop * k; moving the page up by the difference puts it back.
        page->rect.anchoredPosition = {0, KitLayout::kTop * (1 - k)};
    }
}

}  // namespace scenes
