/*
 * Builds the continue offer as a canvas root of its own, ordered above the HUD and the gift cards
 * and below the result window. BuildContinueWindow creates the objects from back to front, because
 * later siblings draw over earlier ones, and hands the ContinueScreen on the root its content
 * object and the countdown image. From then on the screen works through those two references and
 * the action names on the buttons. PaddedRing supplies the one sprite the shared set is not used
 * for, painted once and found again by name.
 */
#include "scenes/ContinueWindow.h"

#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpritePainter.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "scenes/BoardPalette.h"
#include "scenes/Palette.h"
#include "screens/ContinueScreen.h"
#include "uikit/KButton.h"
#include "scenes/SceneParts.h"

namespace scenes {
namespace {

using parts::kCard;
using parts::kCardRim;
using parts::kDim;
using parts::KitButton;
using parts::kQuiet;
using parts::Picture;
using parts::Placed;
using parts::VideoBadge;
using parts::WrappedWords;

// The unlit part of the countdown has the colour of an empty board cell, so the ring seems to
// drain into the board.
constexpr Color kTrack = BoardPalette::emptyCell;

// The countdown ring on a transparent margin of `pad` pixels all round. The radial fill
// of the software renderer trims a few per cent off each side of its rectangle; with the
// margin that lands on nothing and the ring stays round at every fill.
std::shared_ptr<Sprite> PaddedRing(int diameter, int thickness, int pad) {
    // The name is the cache key: a second build of the scene finds the registered sprite here and
    // skips the painting.
    const std::string name = "continue/ring/" + std::to_string(diameter) + "/" + std::to_string(thickness);
    if (auto known = Sprites::Find(name)) return known;
    const int side = diameter + 2 * pad;
    // Ring takes the middle radius of the band and half its thickness, so r - half keeps the outer
    // edge at the asked diameter. For 380, 34 and a pad of 40 the side is 460, the centre 230 and
    // the band runs from radius 156 to 190, leaving 40 clear pixels outside it.
    const float c = side / 2.0f, half = thickness / 2.0f, r = diameter / 2.0f;
    auto sprite = SpritePainter::Paint(name, side, side, [=](Vector2 p) {
        return SpritePainter::Ring(p, {c, c}, r - half, half);
    });
    Sprites::Register(sprite);
    return sprite;
}

}  // namespace

void BuildContinueWindow() {
    GameObject* root = RectTransform::Create("ContinueScreen", nullptr);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = ContinueLayout::kCanvasOrder;
    auto* window = root->AddComponent<ContinueScreen>();
    window->nameWindow = "continue";

    // Everything visible hangs under Content while the ContinueScreen sits on the root, so the
    // content can be switched off without switching off the component that runs it.
    GameObject* content = RectTransform::Create("Content", root);
    RectTransform::Stretch(*content);
    window->mainObj = content;
    window->AddModalBlocker(kDim);

    // The rim is a slightly larger rounded rectangle behind the card: 12 more in each dimension
    // shows as a border of 6 on every side, and the corner radius grows from 40 to 44 to follow
    // the curve.
    GameObject* rim = Placed("CardRim", content, {0, ContinueLayout::kCardY},
                             {ContinueLayout::kCardWidth + 12, ContinueLayout::kCardHeight + 12});
    Picture(rim, Sprites::RoundedRect(44), kCardRim, ImageType::Sliced);
    GameObject* card =
        Placed("Card", content, {0, ContinueLayout::kCardY}, {ContinueLayout::kCardWidth, ContinueLayout::kCardHeight});
    Picture(card, Sprites::RoundedRect(40), kCard, ImageType::Sliced);
    // Children are placed from the card's centre, so its upper edge is at 500 and its lower edge
    // at -500. The title lands at 390 and the hint at 295.
    const float top = ContinueLayout::kCardHeight / 2;

    GameObject* title = Placed("Title", card, {0, top - 110}, {700, 110});
    WrappedWords(title, "Continue?", "Продолжить?", 80, Palette::title);
    GameObject* hint = Placed("Hint", card, {0, top - 205}, {680, 80});
    WrappedWords(hint, "Watch a video to clear the edges of the board", "Посмотрите видео, и края поля очистятся", 34,
                 kQuiet);

    // The countdown: a full ring on a track, emptying clockwise from the top.
    const int ringSide = static_cast<int>(ContinueLayout::kRing);
    const int thickness = static_cast<int>(ContinueLayout::kRingThickness);
    GameObject* ringPlace = Placed("Countdown", card, {0, 40}, {ContinueLayout::kRing, ContinueLayout::kRing});
    Picture(ringPlace, Sprites::Ring(ringSide, thickness), kTrack);
    // The rectangle grows by the same margin as the sprite, 380 + 80 = 460, so the painted band
    // keeps its scale and covers the track exactly. Changing only one of the two would shrink or
    // stretch the ring against its track.
    const float padded = ContinueLayout::kRing + 2 * ContinueLayout::kRingPad;
    GameObject* ring = Placed("Ring", ringPlace, {0, 0}, {padded, padded});
    Image* fill = Picture(ring, PaddedRing(ringSide, thickness, static_cast<int>(ContinueLayout::kRingPad)),
                          BoardPalette::boostBadge, ImageType::Filled);
    fill->fillMethod = FillMethod::Radial360;
    fill->fillOrigin = 2;
    fill->fillClockwise = true;
    // The ring starts full; the screen gets this image on the next line as its time indicator.
    fill->fillAmount = 1;
    window->timerIndicatorImage = fill;
    // The disc is 270 across and the ring's inner edge 312, which leaves a gap of 21 between them
    // all round.
    GameObject* disc = Placed("Disc", ringPlace, {0, 0}, {ContinueLayout::kRing - 110, ContinueLayout::kRing - 110});
    Picture(disc, Sprites::Circle(ringSide - 110), BoardPalette::block);
    GameObject* play = Placed("Play", disc, {14, 0}, {150, 150});
    Picture(play, Sprites::Icon(SpriteIcon::Play, 150), Palette::title);

    // The video button: a wide sea-green pill with a small play sign and its words.
    GameObject* watch = Placed("ContinueForAds", card, {0, -top + 250}, {600, 150});
    // Centred at -250 and 150 high, the button spans -325 to -175, just under the ring, whose
    // lower edge is at -150.
    KitButton(watch, Picture(watch, Sprites::RoundedRect(40), BoardPalette::block, ImageType::Sliced),
              ContinueScreen::kContinueAction);
    VideoBadge(watch, -220);
    GameObject* watchWords = Placed("Words", watch, {50, 0}, {420, 120});
    WrappedWords(watchWords, "Continue", "Продолжить", 56, Palette::title);

    // The quiet way out, shown from a little after the countdown starts.
    GameObject* noThanks = Placed("NoThanks", card, {0, -top + 90}, {520, 100});
    // The image has no sprite and zero alpha: nothing is drawn, yet the button has a graphic over
    // its whole 520 by 100 area and not only over the words.
    KitButton(noThanks, Picture(noThanks, nullptr, Color(0, 0, 0, 0)), ContinueScreen::kNoThanksAction);
    GameObject* noWords = Placed("Words", noThanks, {0, 0}, {520, 100});
    WrappedWords(noWords, "No, thanks", "Нет, спасибо", 44, kQuiet);
}

}  // namespace scenes
