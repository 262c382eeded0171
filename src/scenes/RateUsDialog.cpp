/*
 * Builds the rating dialog as a tree of rects, images and buttons, and hands the parts that react
 * to one KRateUs, which holds them by pointer. AddRateUs places only a KOpener with a template;
 * the dialog itself is made later, when that template runs BuildDialog. There the dim background
 * comes first, then the rating card, then the feedback form, because later siblings are drawn over
 * earlier ones. The star and bubble pictures are painted from shape functions on first use and
 * shared afterwards through the Sprites registry. No click listener is attached here: the buttons
 * carry action names and are reached through KRateUs.
 */
#include "scenes/RateUsDialog.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gameflow/AccountBase.h"
#include "gameflow/Setting.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/SpritePainter.h"
#include "scenes/PauseWindowParts.h"
#include "scenes/SceneParts.h"
#include "services/KOpener.h"
#include "services/KRateUs.h"
#include "uikit/KWindow.h"

namespace scenes {
namespace {
using namespace pausewindows;
using P = SpritePainter;
using L = RateUsLayout;

constexpr Vector2 kWideButton{560, 140};
constexpr Vector2 kHalfButton{340, 140};
constexpr Color kQuiet = parts::kQuiet;

// A five-pointed star with softly rounded points on a unit square (y up).
float StarShape(Vector2 u) {
    constexpr float kPi = 3.14159265358979f;
    std::vector<Vector2> points;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart and starting straight up, alternate between tip and notch:
        // i = 0 gives the tip at (0.5, 0.91), i = 1 a notch at radius 0.19.
        const float r = i % 2 == 0 ? 0.44f : 0.19f;
        const float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
        points.push_back({0.5f + r * std::cos(a), 0.47f + r * std::sin(a)});
    }
    // Taking 0.025 off the distance moves the outline outward by that much, which is what rounds
    // the tips. The top tip then reaches about 0.935 and the lowest ones about 0.09, so the star
    // still fits the unit square; much larger radii would be cut at the sprite's edge.
    return P::Polygon(u, points) - 0.025f;
}

std::shared_ptr<Sprite> StarSprite(int size) {
    const std::string key = "rateus/star/" + std::to_string(size);
    // The size is part of the key, so the badge star (108) and the rating stars (132) are separate
    // sprites, while the five rating stars share one: the first call paints and registers it, the
    // other four find it.
    if (auto s = Sprites::Find(key)) return s;
    const float k = static_cast<float>(size);
    // The shape is defined on a unit square, so the pixel position is divided by the size and the
    // resulting distance multiplied back into pixels.
    auto s = P::Paint(key, size, size, [k](Vector2 p) { return StarShape(p / k) * k; });
    Sprites::Register(s);
    return s;
}

// A speech bubble with three dots: the feedback form's badge.
std::shared_ptr<Sprite> BubbleSprite(int size) {
    const std::string key = "rateus/bubble/" + std::to_string(size);
    if (auto s = Sprites::Find(key)) return s;
    const float k = static_cast<float>(size);
    auto s = P::Paint(key, size, size, [k](Vector2 p) {
        const Vector2 u = p / k;
        float d = P::Box(u, {0.5f, 0.56f}, {0.4f, 0.28f}, 0.12f);
        // The tail's two upper corners (y 0.36 and 0.32) lie inside the body, whose lower edge is
        // at 0.28, so the union shows no seam; only the tip at y 0.12 sticks out.
        d = P::Union(d, P::Polygon(u, {{0.24f, 0.36f}, {0.44f, 0.32f}, {0.2f, 0.12f}}));
        // The dots are holes, not a second colour: the badge behind shows through them, and one
        // tint is enough for the whole glyph.
        for (float x : {0.32f, 0.5f, 0.68f}) d = P::Subtract(d, P::Circle(u, {x, 0.56f}, 0.055f));
        return d * k;
    });
    Sprites::Register(s);
    return s;
}

// A card that takes the pointer, so a press on it does not reach the background behind.
GameObject* SolidCard(GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
    GameObject* holder = Placed(name, parent, {0, 0}, {0, 0});
    holder->rect.anchorMin = {0, 0};
    holder->rect.anchorMax = {1, 1};
    holder->rect.sizeDelta = {0, 0};
    GameObject* card = Card(holder, at, size);
    // Card adds the rim before the card and returns only the card, so the rim has to be fetched as
    // the holder's first child. It takes the pointer too, or a press on the 6 units of rim around
    // the card would count as one beside it.
    for (GameObject* o : {holder->Child(0), card})
        if (auto* img = o->GetComponent<Image>()) img->raycastTarget = true;
    return card;
}

// A kit button with a word on it; the tap clip plays, the dialog reacts to the widget.
Button* WordButton(GameObject* parent, const std::string& name, const char* action, Vector2 at, Vector2 size,
                   Color face, Color text, const std::string& en, const std::string& ru) {
    GameObject* o = Placed(name, parent, at, size);
    Button* b = KitButton(o, action, Sprites::RoundedRect(40), face, true);
    o->GetComponent<KButton>()->soundName = "";
    Text* label = Label(o, "Label", {0, 0}, {size.x - 40, size.y}, 54, text, en, ru);
    // The word stays on one line and shrinks from 54 down to 34 when a translation is too long for
    // the button.
    label->wrap = false;
    label->bestFit = true;
    label->minSize = 34;
    label->maxSize = 54;
    return b;
}

InputField* FeedbackField(GameObject* card, Vector2 at, Vector2 size) {
    GameObject* o = Placed("FeedbackInput", card, at, size);
    auto* face = o->AddComponent<Image>();
    face->sprite = Sprites::RoundedRect(32);
    face->type = ImageType::Sliced;
    face->color = kInset;
    auto* field = o->AddComponent<InputField>();
    field->targetGraphic = face;
    field->characterLimit = 500;
    o->AddComponent<RectMask2D>();
    // Leaves 30 units free at each side and 25 above and below: the 740 by 330 field of the form
    // gives its text 680 by 280. The placeholder uses the same box, so it starts where the typed
    // text will.
    const Vector2 inner{size.x - 60, size.y - 50};
    Text* placeholder = Label(o, "Placeholder", {0, 0}, inner, 46, kQuiet, "Tell us what to make better",
                              "Напишите, что нам улучшить", TextAnchor::UpperLeft);
    placeholder->bold = false;
    GameObject* textObj = Placed("Text", o, {0, 0}, inner);
    auto* text = textObj->AddComponent<Text>();
    text->fontSize = 46;
    text->color = kText;
    text->alignment = TextAnchor::UpperLeft;
    text->wrap = true;
    // A long text gets smaller before it would leave the field; the mask cuts the rest.
    text->bestFit = true;
    text->minSize = 26;
    text->maxSize = 46;
    // What the player types is shown literally, so tags in it are not taken as formatting.
    text->richText = false;
    text->raycastTarget = false;
    field->textComponent = text;
    field->placeholder = placeholder;
    return field;
}

// A line that shrinks to fit its box instead of breaking (a title) or, with `lines`, a
// text of up to that many lines that shrinks before it would be cut.
Text* Fitted(GameObject* parent, const std::string& name, float y, Vector2 size, int fontSize, Color color,
             const std::string& en, const std::string& ru, bool lines = false) {
    Text* text = Label(parent, name, {0, y}, size, fontSize, color, en, ru);
    text->wrap = lines;
    text->bestFit = true;
    // Six tenths of the full size in whole numbers, multiplied before dividing: 68 gives 40, 44
    // gives 26. With 6 / 10 worked out first the result would be 0.
    text->minSize = fontSize * 6 / 10;
    text->maxSize = fontSize;
    return text;
}

void BuildDialog(GameObject& root) {
    root.isRect = true;
    RectTransform::Stretch(root);
    auto* rateUs = root.AddComponent<KRateUs>();
    rateUs->mainColor = kWarm;
    // Without a Setting, or without its ab, the dialog is still built and both fields keep the
    // values KRateUs started with.
    if (const Setting* setting = Setting::Inst(); setting && setting->ab) {
        // The store page is configuration, kept with the account strings.
        rateUs->URL = setting->ab->appDetailsUrl;
        rateUs->packageName = setting->ab->packageName;
    }

    GameObject* background = RectTransform::Create("Background", &root);
    RectTransform::Stretch(*background);
    auto* dim = background->AddComponent<Image>();
    dim->color = kDim;
    dim->raycastTarget = true;
    background->AddComponent<KScreenCover>();
    rateUs->bacgroundImage = dim;

    const float h = L::kCardHeight, w = L::kCardWidth, top = h / 2;
    GameObject* card = SolidCard(&root, "Rating", {0, L::kCardY}, {w, h});
    // Badge shows its icon at 0.6 of the diameter, so the sprite is painted at that same size, 180
    // * 0.6 = 108, and needs no scaling.
    Badge(card, h, L::kBadge, StarSprite(static_cast<int>(L::kBadge * 0.6f)));
    Fitted(card, "Title", top - 180, {w - 100, 100}, 68, kText, "Enjoying the game?", "Вам нравится игра?");
    Fitted(card, "Note", top - 285, {w - 120, 110}, 44, kSoftText, "Tap a star to rate Mirabloc Puzzle",
           "Оцените Mirabloc Головоломку", true);
    const float starsY = top - 440;
    for (int i = 0; i < 5; ++i) {
        // Centres run from -300 to 300 in steps of 150; with stars 132 wide that leaves gaps of 18
        // and keeps the row within the card's half width of 430.
        const float x = (static_cast<float>(i) - 2) * L::kStarStep;
        GameObject* star = Placed("Star" + std::to_string(i + 1), card, {x, starsY}, {L::kStar, L::kStar});
        auto* img = star->AddComponent<Image>();
        img->sprite = StarSprite(static_cast<int>(L::kStar));
        img->raycastTarget = true;
        // The order matters: index 0 is "Star1" at the left, index 4 is "Star5" at the right.
        rateUs->starsImages.push_back(img);
    }
    const float confirmY = starsY - 200;
    // Under the confirm button and no wider, seen while it hides: how the stars count.
    Fitted(card, "Hint", confirmY, {kWideButton.x - 20, kWideButton.y}, 42, kQuiet, "One star is poor, five is great",
           "Одна звезда плохо, пять отлично", true);
    // Made after the hint and at the same place, so that while it shows, its face covers the hint
    // completely.
    rateUs->yesBtn = WordButton(card, "Confirm", RateUsActions::kConfirm, {0, confirmY}, kWideButton, kWarm, kOnWarm,
                                "Rate", "Оценить");
    // 60 is the margin to the card's lower edge and 55 half the button's height, which puts the
    // centre at -385.
    rateUs->noBtn = WordButton(card, "NoThanks", RateUsActions::kNo, {0, -top + 60 + 55}, {kWideButton.x, 110}, kInset,
                               kSoftText, "No, thanks", "Нет, спасибо");

    // The feedback form lies over the rating card and hides it while it shows.
    GameObject* feedback = Placed("Feedback", &root, {0, 0}, {0, 0});
    feedback->rect.anchorMin = {0, 0};
    feedback->rect.anchorMax = {1, 1};
    feedback->rect.sizeDelta = {0, 0};
    rateUs->feedbackObj = feedback;
    GameObject* form = SolidCard(feedback, "Form", {0, L::kCardY}, {w, h});
    Badge(form, h, L::kBadge, BubbleSprite(static_cast<int>(L::kBadge * 0.6f)));
    Fitted(form, "Title", top - 180, {w - 100, 100}, 64, kText, "What could be better?", "Что нам улучшить?");
    Fitted(form, "Note", top - 285, {w - 120, 110}, 42, kSoftText, "Your words go to the people who make the game",
           "Ваш отзыв прочтут те, кто делает игру", true);
    rateUs->inputField = FeedbackField(form, {0, -35}, {w - 120, 330});
    // Same 60 margin as on the rating card, so both cards' lowest buttons end at -440. The pair is
    // centred at -190 and 190, leaving 40 between them.
    const float buttonsY = -top + 60 + kHalfButton.y / 2;
    rateUs->backBtn = WordButton(form, "Back", RateUsActions::kBack, {-kHalfButton.x / 2 - 20, buttonsY}, kHalfButton,
                                 kInset, kSoftText, "Back", "Назад");
    rateUs->sendBtn = WordButton(form, "Send", RateUsActions::kSend, {kHalfButton.x / 2 + 20, buttonsY}, kHalfButton,
                                 kWarm, kOnWarm, "Send", "Отправить");
}

}  // namespace

PrefabRef RateUsDialogTemplate() { return std::make_shared<Prefab>("RateUsDialog", BuildDialog); }

KOpener* AddRateUs(GameObject* parent) {
    GameObject* o = RectTransform::Create("RateUs", parent);
    RectTransform::Stretch(*o);
    auto* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = L::kOrder;
    // Only a nested canvas needs this to sort by its own order instead of its parent's; without a
    // parent it is a root canvas already.
    canvas->overrideSorting = parent != nullptr;
    auto* opener = o->AddComponent<KOpener>();
    opener->rateUsTemplate = RateUsDialogTemplate();
    opener->rateUsPath = o;
    return opener;
}

}  // namespace scenes
