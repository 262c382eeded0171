// The settings window: a slate card under a gear badge, three switch rows (each a kit
// switch whose round picture is filled while the switch is on and an outline with a slash
// while it is off), four link rows (the store, the privacy page, the statistics, the
// accessibility options) and a
// round close button at the card's corner.
#include <cmath>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/SpritePainter.h"
#include "scenes/PauseWindowParts.h"
#include "scenes/PauseWindows.h"
#include "scenes/SwitchRows.h"
#include "screens/AccessibilityScreen.h"
#include "screens/SettingScreen.h"
#include "screens/StatsScreen.h"
#include "uikit/KButtonSwitch.h"

namespace scenes {
namespace {
using namespace pausewindows;
using P = SpritePainter;
using L = PauseWindowsLayout;

// The width places a link row's bubble and chevron from the row's centre; the height sets the
// spacing in BuildSwitchRows.
constexpr float kRowWidth = 700;
constexpr float kRowHeight = 145;
// Leaves 16.5 above and below the bubble in a 145 high row.
constexpr float kBubble = 112;

// The shapes of the row icons on a unit square (y up), as the kit's icons are.
float Speaker(Vector2 u) {
    // Sizes of a box are half extents, so the box runs from x 0.22 to 0.38. The cone starts at
    // 0.36, and that overlap keeps a seam from showing between them.
    return P::Union(P::Box(u, {0.3f, 0.5f}, {0.08f, 0.11f}, 0.02f),
                    P::Polygon(u, {{0.36f, 0.39f}, {0.56f, 0.22f}, {0.56f, 0.78f}, {0.36f, 0.61f}}));
}
// Both rings are centred on the mouth of the cone at x 0.56. A shape is negative inside, so
// intersecting with 0.6 - x keeps only what lies right of 0.6: at x 0.7 it gives -0.1 (kept), at x
// 0.5 it gives 0.1 (cut).
float SpeakerWaves(Vector2 u) {
    const Vector2 c{0.56f, 0.5f};
    const float arcs = P::Union(P::Ring(u, c, 0.12f, 0.03f), P::Ring(u, c, 0.22f, 0.03f));
    return P::Intersect(arcs, 0.6f - u.x);
}
// The second note is the first moved by (0.3, 0.06), which is why the beam joining the two stems
// slopes upward. Each stem stands 0.09 right of its head's centre, inside the head's radius of
// 0.1, so the two touch.
float Note(Vector2 u) {
    float d = P::Circle(u, {0.37f, 0.3f}, 0.1f);
    d = P::Union(d, P::Circle(u, {0.67f, 0.36f}, 0.1f));
    d = P::Union(d, P::Segment(u, {0.46f, 0.32f}, {0.46f, 0.74f}, 0.03f));
    d = P::Union(d, P::Segment(u, {0.76f, 0.38f}, {0.76f, 0.8f}, 0.03f));
    return P::Union(d, P::Segment(u, {0.46f, 0.74f}, {0.76f, 0.8f}, 0.055f));
}
float Phone(Vector2 u) {
    // The screen is cut out of the body and sits 0.02 above its centre, which leaves a thicker
    // chin: 0.1 below the screen against 0.06 above it. The strokes on either side are the
    // shaking.
    float d = P::Subtract(P::Box(u, {0.5f, 0.5f}, {0.13f, 0.24f}, 0.04f), P::Box(u, {0.5f, 0.52f}, {0.085f, 0.16f}));
    for (float x : {0.27f, 0.73f}) d = P::Union(d, P::Segment(u, {x, 0.4f}, {x, 0.6f}, 0.028f));
    return d;
}
// Four blocks of the board: the store's other games.
float Blocks(Vector2 u) {
    // Starts outside every shape: no point of the unit square is as far as 1 from the nearest
    // block, so the unions replace it.
    float d = 1;
    for (float x : {0.34f, 0.66f})
        for (float y : {0.34f, 0.66f}) d = P::Union(d, P::Box(u, {x, y}, {0.12f, 0.12f}, 0.04f));
    return d;
}
// A shield with a tick: the privacy page.
float Shield(Vector2 u) {
    const float body =
        P::Polygon(u, {{0.24f, 0.72f}, {0.5f, 0.82f}, {0.76f, 0.72f}, {0.72f, 0.42f}, {0.5f, 0.18f}, {0.28f, 0.42f}});
    // The tick is taken out of the body, not painted over it, because the picture has a single
    // tint.
    const float tick = P::Union(P::Segment(u, {0.37f, 0.5f}, {0.47f, 0.4f}, 0.045f),
                                P::Segment(u, {0.47f, 0.4f}, {0.64f, 0.6f}, 0.045f));
    return P::Subtract(body, tick);
}
// Three rising bars: the statistics.
float Bars(Vector2 u) {
    // Centre minus half height is 0.24 for all three bars (0.36 - 0.12, 0.45 - 0.21, 0.54 - 0.3),
    // so they stand on one line. Change both numbers together to keep it.
    float d = P::Box(u, {0.3f, 0.36f}, {0.08f, 0.12f}, 0.03f);
    d = P::Union(d, P::Box(u, {0.5f, 0.45f}, {0.08f, 0.21f}, 0.03f));
    return P::Union(d, P::Box(u, {0.7f, 0.54f}, {0.08f, 0.3f}, 0.03f));
}
// A figure with open arms: the accessibility options.
float Person(Vector2 u) {
    // The arms, the trunk and both legs meet at shared points, (0.5, 0.6) and (0.5, 0.4), so
    // moving a joint means changing each stroke that uses it.
    float d = P::Circle(u, {0.5f, 0.76f}, 0.08f);
    d = P::Union(d, P::Segment(u, {0.26f, 0.6f}, {0.74f, 0.6f}, 0.04f));
    d = P::Union(d, P::Segment(u, {0.5f, 0.6f}, {0.5f, 0.4f}, 0.05f));
    d = P::Union(d, P::Segment(u, {0.5f, 0.4f}, {0.37f, 0.18f}, 0.045f));
    return P::Union(d, P::Segment(u, {0.5f, 0.4f}, {0.63f, 0.18f}, 0.045f));
}
float Chevron(Vector2 u) {
    return P::Union(P::Segment(u, {0.38f, 0.22f}, {0.64f, 0.5f}, 0.07f),
                    P::Segment(u, {0.64f, 0.5f}, {0.38f, 0.78f}, 0.07f));
}

using Shape = UnitShape;

// A whole row that taps as one kit button and passes on nothing but its action name; what the tap
// does is up to whoever handles that name. The icon is a plain function pointer, so a shape with
// captures cannot be given here.
void LinkRow(GameObject* card, const std::string& name, const char* action, float y, Shape icon, const std::string& en,
             const std::string& ru) {
    GameObject* row = Row(card, name, y);
    KitButton(row, action, Sprites::RoundedRect(32), kInset, true);
    const int side = static_cast<int>(kBubble);
    // The bubble's left edge is 20 inside the row: -350 + 20 + 56 puts its centre at -274.
    GameObject* bubble = Placed("Icon", row, {-kRowWidth / 2 + 20 + kBubble / 2, 0}, {kBubble, kBubble});
    Picture(bubble, PaintedIcon(name, side, [icon](Vector2 u) { return icon(u); }), kWarm);
    RowLabel(row, en, ru);
    GameObject* chevron = Placed("Chevron", row, {kRowWidth / 2 - 60, 0}, {64, 64});
    Picture(chevron, PaintedIcon("chevron", 64, Chevron), kSoftText);
}

}  // namespace

// Lays the three switches downward from y = top and returns the distance between rows, 145 + 20 =
// 165, so a caller can go on with rows of its own below. The start scene's settings panel uses the
// same rows and ignores the result.
float BuildSwitchRows(GameObject* card, float top) {
    const float step = kRowHeight + 20;
    SwitchRow(
        card, "SoundSwitch", top, ButtonType::sound, [](Vector2 u) { return P::Union(Speaker(u), SpeakerWaves(u)); },
        "Sound", "Звук");
    SwitchRow(card, "MusicSwitch", top - step, ButtonType::music, Note, "Music", "Музыка");
    SwitchRow(card, "VibrationSwitch", top - 2 * step, ButtonType::vibro, Phone, "Vibration", "Вибрация");
    return step;
}

// SettingScreen sits on the root while mainObj is the content below it. Only the content is
// switched off at the end, so the component stays on an active object while the window is hidden.
void BuildSettingsWindow() {
    GameObject* root = RectTransform::Create("SettingScreen", nullptr);
    root->AddComponent<Canvas>()->sortingOrder = L::kSettingsOrder;
    auto* window = root->AddComponent<SettingScreen>();
    window->nameWindow = "settings";

    GameObject* content = RectTransform::Create("Content", root);
    RectTransform::Stretch(*content);
    window->mainObj = content;
    window->AddModalBlocker(kDim);

    const float h = L::kSettingsCardHeight;
    // Positions on the card count from its centre, so h / 2 is its top edge and the offsets below
    // are distances down from there.
    GameObject* card = Card(content, {0, L::kSettingsCardY}, {L::kCardWidth, h});
    Badge(card, h, L::kBadge, Sprites::Icon(SpriteIcon::Gear, static_cast<int>(L::kBadge * 0.6f)));
    Label(card, "Title", {0, h / 2 - 150}, {600, 110}, 76, kText, "Settings", "Настройки");
    RoundButton(card, "Close", SettingScreen::kCloseAction, {L::kCardWidth / 2 - 75, h / 2 - 75}, L::kClose,
                SpriteIcon::Cross, kInset, kSoftText);

    // The links keep the switches' step but start 30 lower, which parts the two groups. With a
    // step of 165 the rows lie 0, 165, 330, 525, 690, 855 and 1020 below the first. The last
    // centre is thus 1340 under the card's top, and another row needs a taller card.
    const float top = h / 2 - 320;
    const float step = BuildSwitchRows(card, top);
    LinkRow(card, "MoreGames", SettingScreen::kMoreAction, top - 3 * step - 30, Blocks, "More games", "Другие игры");
    LinkRow(card, "Policy", SettingScreen::kPolicyAction, top - 4 * step - 30, Shield, "Privacy policy", "Приватность");
    LinkRow(card, "Statistics", StatsScreen::kOpenAction, top - 5 * step - 30, Bars, "Statistics", "Статистика");
    LinkRow(card, "Accessibility", AccessibilityScreen::kOpenAction, top - 6 * step - 30, Person, "Accessibility",
            "Доступность");

    content->SetActive(false);
}

// Builds the windows ahead of use; the settings window has a canvas with its own sorting order, so
// its place over other canvases does not rest on the order of these calls.
void BuildPauseWindows() {
    BuildPauseOverlay();
    BuildSettingsWindow();
    BuildExitWindow();
}

}  // namespace scenes
