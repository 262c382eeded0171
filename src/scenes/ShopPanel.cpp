/*
 * Builds the shop's objects once and hands the changing ones to the Shop component on the root:
 * the balance, the prices, the video button with its sign and timer, and the panel. The open
 * button hangs on the root beside the overlay's content, so hiding the content leaves it on
 * screen. Taps on the open button, the cross and the fade go to that Shop through a checked
 * reference, while the video button asks the reward ads directly. The pack rows are built from
 * parallel tables, and their amounts are display text only.
 */
#include "scenes/ShopPanel.h"

#include <algorithm>
#include <memory>
#include <string>

#include "ads/KAdsReward.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "scenes/BoardPalette.h"
#include "scenes/Palette.h"
#include "screens/Shop.h"
#include "services/KSound.h"
#include "scenes/SceneParts.h"

namespace scenes {
namespace {

using parts::kCard;
using parts::kCardRim;
using parts::kDim;
using parts::kQuiet;
using parts::Picture;
using parts::Placed;
using parts::SlateDisc;
using parts::VideoBadge;
using parts::Words;

constexpr Color kRow = BoardPalette::emptyCell;
constexpr Color kCoin = BoardPalette::boostBadge;
constexpr Color kCoinRim = Color::Rgb(0xC98A1E);

// A gold coin drawn in code: a darker rim round a lighter face.
void Coin(GameObject* parent, const char* name, Vector2 at, float side) {
    // The three layers are children of one another's square, so the coin scales as a whole with
    // side.
    GameObject* coin = Placed(name, parent, at, {side, side});
    Picture(coin, Sprites::Circle(static_cast<int>(side)), kCoinRim);
    Picture(Placed("Face", coin, {0, 0}, {side * 0.78f, side * 0.78f}), Sprites::Circle(static_cast<int>(side * 0.78f)),
            kCoin);
    // The ring's thickness is cut to a whole number: side 64 gives 3, side 80 gives 4. The floor
    // of 2 keeps the ring visible on coins under 50 across.
    Picture(Placed("Ring", coin, {0, 0}, {side * 0.5f, side * 0.5f}),
            Sprites::Ring(static_cast<int>(side * 0.5f), std::max(2, static_cast<int>(side * 0.06f))), kCoinRim);
}

// Turns o into a plain button. Picture leaves its image open to the pointer, so the face has to be
// made a touch target again here. There is no KButton and no action name: the handler does all the
// work, including any click sound.
template <class F> Button* Pressable(GameObject* o, Image* face, F onClick) {
    face->raycastTarget = true;
    auto* b = o->AddComponent<Button>();
    b->targetGraphic = face;
    b->onClick.AddListener(std::move(onClick)).Detach();
    return b;
}

}  // namespace

void BuildShop() {
    GameObject* root = RectTransform::Create("Shop", nullptr);
    root->AddComponent<Canvas>()->sortingOrder = ShopLayout::kCanvasOrder;
    auto* shop = root->AddComponent<Shop>();
    // The handlers run long after this function returns, so they hold this reference and test it
    // before each use instead of keeping the bare pointer.
    Ref<Shop> self(shop);

    // The coin button under the settings button.
    const float side = ShopLayout::kButton;
    GameObject* open = Placed("ShopOpen", root, {ShopLayout::kButtonX, ShopLayout::kButtonY}, {side, side});
    Pressable(open, SlateDisc(open, side), [self] {
        if (!self) return;
        KSound::Click();
        self->BtnOpen();
        self->Show();
    });
    Coin(open, "Icon", {0, 0}, side * 0.56f);

    // The dimming stays under the shop's own fade image (which Show clears at once). The
    // content is on until the shop starts: its words wake in the language.
    const parts::OverlayLayerParts layer = parts::OverlayLayer(shop, root, kDim, "Dim");
    GameObject* content = layer.content;
    layer.fade->onClick
        .AddListener([self] {
            if (self) self->Hide();
        })
        .Detach();

    const Vector2 size{ShopLayout::kCardWidth, ShopLayout::kCardHeight};
    // The panel is the rim: 12 larger than the card each way (812 by 1092 round 800 by 1080), so 6
    // of it shows on every side.
    GameObject* panel = Placed("Panel", content, {0, ShopLayout::kCardY}, {size.x + 12, size.y + 12});
    Image* rim = Picture(panel, Sprites::RoundedRect(44), kCardRim, ImageType::Sliced);
    rim->raycastTarget = true;  // a tap on the card does not close it
    GameObject* card = Placed("Card", panel, {0, 0}, size);
    Picture(card, Sprites::RoundedRect(40), kCard, ImageType::Sliced);
    // The card's origin is its centre, so top is 540 and -top its lower edge. The upper parts are
    // placed down from top, the video part up from -top.
    const float top = size.y / 2;
    Words(Placed("Title", card, {0, top - 100}, {600, 100}), "Shop", "Магазин", 78, Palette::title);

    GameObject* close = Placed("ShopClose", card, {size.x / 2 - 80, top - 80}, {96, 96});
    Pressable(close, Picture(close, Sprites::Circle(96), BoardPalette::boostFace), [self] {
        if (!self) return;
        self->BtnClose();
        self->Hide();
    });
    Picture(Placed("Icon", close, {0, 0}, {44, 44}), Sprites::Icon(SpriteIcon::Cross, 44), Palette::title);

    // The balance.
    GameObject* balance = Placed("Balance", card, {0, top - 200}, {400, 80});
    Coin(balance, "Coin", {-70, 0}, 64);
    GameObject* coins = Placed("Coins", balance, {60, 0}, {200, 80});
    // Numbers get no Russian form: with nullptr Words adds no LocalizeText, so no translation
    // competes with the value the shop writes.
    shop->coinShopText = Words(coins, "0", nullptr, 56, Palette::title, TextAnchor::MiddleLeft);

    // Three packs: coins on the left, the price on a green pill on the right.
    const char* amounts[] = {"100", "500", "1200"};
    const char* prices[] = {"0.99", "2.99", "5.99"};
    // Pointers to the shop's own fields let the loop fill them in. The three tables go by the same
    // index, so a new pack needs an entry in each, a field in Shop and a higher loop limit.
    Ref<Text>* priceTexts[] = {&shop->price1Text, &shop->price2Text, &shop->price3Text};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        // Rows 130 high at a step of 150 leave gaps of 20: their centres fall at 200, 50 and -100.
        // The last ends at -165, above the video hint, whose upper edge is at -260.
        GameObject* row = Placed("Pack" + n, card, {0, top - 340 - i * 150.0f}, {680, 130});
        Picture(row, Sprites::RoundedRect(30), kRow, ImageType::Sliced);
        Coin(row, "Coin", {-270, 0}, 80);
        Words(Placed("Amount", row, {-110, 0}, {220, 90}), amounts[i], nullptr, 52, Palette::title,
              TextAnchor::MiddleLeft);
        GameObject* buy = Placed("Buy" + n, row, {200, 0}, {230, 96});
        Pressable(buy, Picture(buy, Sprites::RoundedRect(30), BoardPalette::block, ImageType::Sliced), [] {
            KSound::Click();
            Shop::ShowToast();  // no store in this build: the purchase does not go through
        });
        *priceTexts[i] = Words(Placed("Price", buy, {0, 0}, {220, 90}), prices[i], nullptr, 46, Palette::title);
    }

    // The free coins video on its cool-down.
    GameObject* ads = Placed("ShopAds", card, {0, -top + 130}, {620, 150});
    Button* adsButton =
        Pressable(ads, Picture(ads, Sprites::RoundedRect(40), BoardPalette::block, ImageType::Sliced), [] {
            // The ad object is looked up at the tap, not while building; when there is none the
            // tap does nothing.
            if (KAdsReward* reward = KAdsReward::Inst()) reward->BtnShowReward(Shop::kRewardName);
        });
    shop->adsRewardBtn = adsButton;
    const parts::VideoBadgeParts badge = VideoBadge(ads, -230);
    // Only the play icon is handed over, not the whole badge, so the light disc can stay behind
    // the time when the icon is hidden.
    shop->adsRewardIconObj = badge.icon;
    // Shares the icon's place on the disc and starts empty, so the two are meant to take turns.
    GameObject* timer = Placed("Time", badge.badge, {0, 0}, {96, 96});
    shop->adsRewardTimerText = Words(timer, "", nullptr, 30, BoardPalette::block);
    Words(Placed("Words", ads, {60, 0}, {420, 120}), "Free coins", "Монеты даром", 46, Palette::title);
    Words(Placed("Hint", card, {0, -top + 250}, {680, 60}), "Watch a video", "Посмотрите видео", 34, kQuiet);

    // The rim object, parent of the card: moving or scaling it carries the whole card and leaves
    // the veil and the fade alone.
    shop->panelTrans = panel;
}

}  // namespace scenes
