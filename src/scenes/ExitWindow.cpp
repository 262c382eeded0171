// The exit window: a slate card under a badge with an open door, the question, a word
// that the game is kept, and two buttons: stay (sea-green, the first choice) and leave.
#include "platform/ui/Canvas.h"
#include "platform/ui/SpritePainter.h"
#include "scenes/PauseWindowParts.h"
#include "scenes/PauseWindows.h"
#include "screens/ExitScreen.h"

namespace scenes {
namespace {
using namespace pausewindows;
using P = SpritePainter;
using L = PauseWindowsLayout;

// Both buttons share this size, and the layout in BuildExitWindow derives their positions from it,
// so a change here moves them too.
constexpr Vector2 kButton{330, 150};

// A door frame with an arrow leaving it, on a unit square (y up).
std::shared_ptr<Sprite> DoorIcon(int size) {
    // The size is part of the key because the icon is painted for an exact pixel size; each size
    // is painted once and then found by name.
    const std::string key = "exit/door/" + std::to_string(size);
    if (auto s = Sprites::Find(key)) return s;
    const float k = static_cast<float>(size);
    auto s = P::Paint(key, size, size, [k](Vector2 p) {
        const Vector2 u = p / k;
        // The frame is an outer box minus an inner one. With half sizes of 0.2 and 0.13 round x =
        // 0.38, the right wall lies between 0.51 and 0.58.
        const float frame = P::Subtract(P::Box(u, {0.38f, 0.5f}, {0.2f, 0.32f}, 0.03f),
                                        P::Box(u, {0.38f, 0.5f}, {0.13f, 0.25f}, 0.01f));
        // This box covers x from 0.50 to 0.62 and so cuts right through that wall, at the height
        // where the arrow passes.
        const float gap = P::Box(u, {0.56f, 0.5f}, {0.06f, 0.1f});
        float arrow = P::Segment(u, {0.42f, 0.5f}, {0.84f, 0.5f}, 0.05f);
        arrow = P::Union(arrow, P::Polygon(u, {{0.86f, 0.5f}, {0.7f, 0.64f}, {0.7f, 0.36f}}));
        // The arrow is joined after the gap is cut, otherwise the cut would take a piece out of
        // its shaft. The distances were measured on the unit square, so multiplying by k turns
        // them back into pixels for the painter.
        return P::Union(P::Subtract(frame, gap), arrow) * k;
    });
    Sprites::Register(s);
    return s;
}

void WordButton(GameObject* card, const std::string& name, const char* action, float x, float y, Color face, Color text,
                const std::string& en, const std::string& ru) {
    GameObject* o = Placed(name, card, {x, y}, kButton);
    KitButton(o, action, Sprites::RoundedRect(40), face, true);
    // The label is 30 narrower than the button, which keeps 15 clear at each end for the longer of
    // the two languages.
    Label(o, "Label", {0, 0}, {kButton.x - 30, kButton.y}, 54, text, en, ru);
}

}  // namespace

void BuildExitWindow() {
    GameObject* root = RectTransform::Create("ExitScreen", nullptr);
    root->AddComponent<Canvas>()->sortingOrder = L::kExitOrder;
    auto* window = root->AddComponent<ExitScreen>();
    window->nameWindow = "exit";

    GameObject* content = RectTransform::Create("Content", root);
    RectTransform::Stretch(*content);
    window->mainObj = content;
    window->AddModalBlocker(kDim);

    const float h = L::kExitCardHeight;
    GameObject* card = Card(content, {0, L::kCardY}, {L::kCardWidth, h});
    Badge(card, h, L::kBadge, DoorIcon(static_cast<int>(L::kBadge * 0.6f)));
    Label(card, "Title", {0, h / 2 - 175}, {720, 110}, 70, kText, "Leave the game?", "Выйти из игры?");
    Label(card, "Note", {0, h / 2 - 285}, {720, 90}, 46, kSoftText, "Your board will be waiting.", "Игра сохранится.");
    // The buttons' lower edge stays 70 above the card's lower edge whatever the card height: half
    // the button, 75, is added to reach its centre.
    const float y = -h / 2 + 70 + kButton.y / 2;
    // Half a button plus 20 puts the centres at -185 and 185, so the pair spans -350 to 350 with a
    // gap of 40 between them.
    WordButton(card, "Continue", ExitScreen::kContinueAction, -kButton.x / 2 - 20, y, kAccent, kText, "Stay",
               "Остаться");
    WordButton(card, "Exit", ExitScreen::kExitAction, kButton.x / 2 + 20, y, kInset, kWarm, "Exit", "Выйти");

    // Only the content is switched off, once it is complete; the root with its ExitScreen stays
    // active.
    content->SetActive(false);
}

}  // namespace scenes
