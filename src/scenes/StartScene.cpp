// The Start scene, built in code in the board's look: the slate background, sea-green
// blocks on empty cells for the title, rounded slate cards on a dim veil for the panels,
// warm round badges, and every word in English and Russian.
#include "scenes/StartScene.h"

#include <memory>
#include <string>

#include "ads/MarletController.h"
#include "gameflow/Setting.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpritePainter.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/BoardPalette.h"
#include "scenes/Palette.h"
#include "scenes/PauseWindowParts.h"
#include "scenes/PauseWindows.h"
#include "scenes/SceneParts.h"
#include "screens/LoadScreen.h"
#include "screens/PolicyAccept.h"
#include "screens/StartScreen.h"
#include "uikit/KButton.h"
#include "scenes/RateUsDialog.h"
#include "scenes/StatsWindow.h"
#include "screens/BackgroundMusic.h"
#include "screens/StatsScreen.h"
#include "uikit/AnimaJellyLoop.h"
#include "uikit/KeyboardHelp.h"

namespace scenes {
namespace {
using namespace pausewindows;
using P = SpritePainter;
using L = StartSceneLayout;

constexpr float kCardWidth = 860;
constexpr float kPlayCardHeight = 1000;  // the play screen's card; the panels line up with its top
constexpr float kPlayCardY = 80;
constexpr float kInfoCardY = 20;  // the information panel, taller: the keys under the text
constexpr float kClose = 120;

// --- icons drawn in code, on a unit square (y up)
using Shape = float (*)(Vector2);

std::shared_ptr<Sprite> Paint(const std::string& name, int size, Shape shape) {
    const std::string key = "start/" + name + "/" + std::to_string(size);
    if (auto s = Sprites::Find(key)) return s;
    const float k = static_cast<float>(size);
    auto s = P::Paint(key, size, size, [shape, k](Vector2 p) { return shape(p / k) * k; });
    Sprites::Register(s);
    return s;
}

// Four blocks of the board: the publisher's other games.
float Blocks(Vector2 u) {
    float d = 1;
    for (float x : {0.3f, 0.7f})
        for (float y : {0.3f, 0.7f}) d = P::Union(d, P::Box(u, {x, y}, {0.16f, 0.16f}, 0.05f));
    return d;
}
// A shield with a tick: the privacy page.
float Shield(Vector2 u) {
    const float body =
        P::Polygon(u, {{0.2f, 0.76f}, {0.5f, 0.88f}, {0.8f, 0.76f}, {0.76f, 0.42f}, {0.5f, 0.12f}, {0.24f, 0.42f}});
    const float tick = P::Union(P::Segment(u, {0.35f, 0.5f}, {0.46f, 0.38f}, 0.055f),
                                P::Segment(u, {0.46f, 0.38f}, {0.66f, 0.62f}, 0.055f));
    return P::Subtract(body, tick);
}
// A dot over a bar: about the game.
float InfoGlyph(Vector2 u) {
    return P::Union(P::Circle(u, {0.5f, 0.78f}, 0.09f), P::Box(u, {0.5f, 0.4f}, {0.075f, 0.24f}, 0.03f));
}

// --- pieces

// The start screen plays no clip of its own for a tap: its buttons play the tap clip.
void Sounded(Button* b) { b->gameObject()->GetComponent<KButton>()->soundName = ""; }

GameObject* Stretched(const std::string& name, GameObject* parent) {
    GameObject* o = RectTransform::Create(name, parent);
    RectTransform::Stretch(*o);
    return o;
}

// A full-screen veil that takes every touch: what lies behind a panel is out of reach.
void Veil(GameObject* parent, Color color) {
    GameObject* veil = Stretched("Blocker", parent);
    auto* img = veil->AddComponent<Image>();
    img->color = color;
    img->raycastTarget = true;
}

// A wide rounded kit button with a word, and an icon before it when given.
GameObject* WordButton(GameObject* parent, const std::string& name, const char* action, Vector2 at, Vector2 size,
                       Color face, Color ink, int fontSize, const std::string& en, const std::string& ru) {
    GameObject* o = Placed(name, parent, at, size);
    Sounded(KitButton(o, action, Sprites::RoundedRect(48), face, true));
    Text* t = Label(o, "Label", {0, 0}, {size.x - 60, size.y}, fontSize, ink, en, ru);
    t->wrap = false;
    t->bestFit = true;
    t->minSize = fontSize / 2;
    t->maxSize = fontSize;
    return o;
}

// A round icon button with a caption under it.
void IconButton(GameObject* parent, const std::string& name, const char* action, float x, float y,
                std::shared_ptr<Sprite> icon, const std::string& en, const std::string& ru) {
    constexpr float d = 170;
    GameObject* o = Placed(name, parent, {x, y}, {d, d});
    Sounded(KitButton(o, action, Sprites::Circle(static_cast<int>(d)), kInset));
    Picture(Placed("Icon", o, {0, 0}, {d * 0.56f, d * 0.56f}), std::move(icon), kWarm);
    Text* t = Label(parent, name + "Caption", {x, y - d / 2 - 50}, {205, 70}, 40, kSoftText, en, ru);
    t->wrap = false;
    t->bestFit = true;
    t->minSize = 26;
    t->maxSize = 40;
}

// The title: a small board with a figure placed and one being drawn, over the name.
void Title(GameObject* screen, float y) {
    constexpr int n = 4;
    constexpr float cell = 96, gap = 10;
    const float side = n * cell + (n + 1) * gap;
    GameObject* board = Placed("TitleBoard", screen, {0, y + 330}, {side, side});
    Picture(board, Sprites::RoundedRect(28), BoardPalette::frame, ImageType::Sliced);
    // A T placed in sea-green, an L being traced in warm light.
    auto kind = [](int cx, int cy) {
        if ((cy == 0 && cx <= 2) || (cy == 1 && cx == 1)) return 1;
        if ((cx == 3 && cy <= 2) || (cx == 2 && cy == 2)) return 2;
        return 0;
    };
    for (int cy = 0; cy < n; ++cy)
        for (int cx = 0; cx < n; ++cx) {
            const Vector2 at{-side / 2 + gap + cell / 2 + static_cast<float>(cx) * (cell + gap),
                             -side / 2 + gap + cell / 2 + static_cast<float>(cy) * (cell + gap)};
            GameObject* c = Placed("Cell", board, at, {cell, cell});
            const int k = kind(cx, cy);
            const Color col = k == 1 ? BoardPalette::block
                : k == 2             ? BoardPalette::traceBlock
                                     : BoardPalette::emptyCell;
            Picture(c, Sprites::RoundedRect(18), col, ImageType::Sliced);
        }
    Label(screen, "Title", {0, y - 20}, {960, 150}, 120, kText, "Mirabloc", "Mirabloc");
    Label(screen, "Subtitle", {0, y - 140}, {960, 90}, 64, kAccent, "Puzzle", "Головоломка");
}

// --- the screens

GameObject* BuildMenuScreen(GameObject* canvas) {
    GameObject* screen = Stretched("MenuScreen", canvas);
    screen->AddComponent<CanvasGroup>();
    Title(screen, 330);
    GameObject* play = WordButton(screen, "Play", StartScreen::kPlayAction, {0, -230}, {620, 200}, kAccent, kText, 84,
                                  "Play", "Играть");
    kit::Jelly(*play);  // a slow breath that draws the eye to it
    const float y = -560, step = 212;
    IconButton(screen, "Settings", StartScreen::kSettingsAction, -2 * step, y, Sprites::Icon(SpriteIcon::Gear, 95),
               "Settings", "Настройки");
    IconButton(screen, "Statistics", StatsScreen::kOpenAction, -step, y, StatsIcon(95), "Statistics", "Статистика");
    IconButton(screen, "More", StartScreen::kMoreAction, 0, y, Paint("blocks", 95, Blocks), "More games",
               "Другие игры");
    IconButton(screen, "Policy", StartScreen::kPolicyAction, step, y, Paint("shield", 95, Shield), "Privacy",
               "Приватность");
    IconButton(screen, "About", StartScreen::kInfoAction, 2 * step, y, Paint("info", 95, InfoGlyph), "About",
               "Об игре");
    return screen;
}

GameObject* BuildPlayScreen(GameObject* canvas) {
    GameObject* screen = Stretched("PlayScreen", canvas);
    screen->AddComponent<CanvasGroup>();
    GameObject* top = RectTransform::Create("TopBar", screen);
    RectTransform::Place(*top, {0.5f, 1}, {0.5f, 1}, {0, -40}, {1000, 150});
    Sounded(RoundButton(top, "Back", StartScreen::kBackPlayAction, {-420, 0}, 130, SpriteIcon::ArrowBack, kInset,
                        kSoftText));
    Sounded(RoundButton(top, "Gear", StartScreen::kSettingsAction, {420, 0}, 130, SpriteIcon::Gear, kInset, kSoftText));

    const float h = kPlayCardHeight;
    GameObject* card = Card(screen, {0, kPlayCardY}, {kCardWidth, h});
    Badge(card, h, 180, Sprites::Icon(SpriteIcon::Play, 108));
    Label(card, "Title", {0, h / 2 - 170}, {760, 110}, 78, kText, "Ready?", "Готовы?");
    Text* howTo = Label(card, "HowTo", {0, 10}, {740, 400}, 50, kSoftText,
                        "Draw a figure across four empty cells of the board. Fill a row or a column to clear it. "
                        "The game ends when neither offered figure fits.",
                        "Нарисуйте фигуру на четырёх пустых клетках поля. Заполненный ряд или столбец исчезает. "
                        "Игра кончается, когда ни одна из предложенных фигур не помещается.");
    howTo->bestFit = true;
    howTo->minSize = 34;
    howTo->maxSize = 50;
    WordButton(card, "StartGame", StartScreen::kStartGameAction, {0, -h / 2 + 150}, {560, 180}, kAccent, kText, 76,
               "Start", "Начать");
    screen->SetActive(false);
    return screen;
}

GameObject* BuildSettingsPanel(GameObject* canvas) {
    GameObject* panel = Stretched("SettingsPanel", canvas);
    Veil(panel, kDim);
    // Its top edge where the play screen's card has its own, so the badge covers that one's.
    const float h = 780;
    GameObject* card = Card(panel, {0, kPlayCardY + (kPlayCardHeight - h) / 2}, {PauseWindowsLayout::kCardWidth, h});
    Badge(card, h, 180, Sprites::Icon(SpriteIcon::Gear, 108));
    Label(card, "Title", {0, h / 2 - 150}, {600, 110}, 76, kText, "Settings", "Настройки");
    Sounded(RoundButton(card, "Close", StartScreen::kSettingsCloseAction,
                        {PauseWindowsLayout::kCardWidth / 2 - 75, h / 2 - 75}, kClose, SpriteIcon::Cross, kInset,
                        kSoftText));
    BuildSwitchRows(card, h / 2 - 320);
    panel->SetActive(false);
    return panel;
}

// The information panel, made on demand under the main canvas.
void BuildInfoPanel(GameObject& root) {
    RectTransform::Stretch(root);
    Veil(&root, kDim);
    const float h = 1500;
    GameObject* card = Card(&root, {0, kInfoCardY}, {kCardWidth, h});
    Badge(card, h, 180, Paint("info", 108, InfoGlyph));
    Label(card, "Title", {0, h / 2 - 160}, {720, 110}, 72, kText, "About the game", "Об игре");
    Sounded(RoundButton(card, "Close", StartScreen::kInfoCloseAction, {kCardWidth / 2 - 75, h / 2 - 75}, kClose,
                        SpriteIcon::Cross, kInset, kSoftText));
    Text* body = Label(card, "Body", {0, h / 2 - 470}, {740, 460}, 46, kSoftText,
                       "Two figures are on offer. Draw one on the board by sliding across four empty cells. "
                       "Full rows and columns are cleared and score points. Boosts put a block in or take one "
                       "out. Your game is kept on this device.",
                       "Вам предложены две фигуры. Нарисуйте одну на поле, проведя по четырём пустым клеткам. "
                       "Полные ряды и столбцы убираются и приносят очки. Бонусы ставят или убирают блок. "
                       "Игра хранится на этом устройстве.");
    body->bestFit = true;
    body->minSize = 32;
    body->maxSize = 46;
    // The keys, from the one table the game reads them by.
    Label(card, "KeysTitle", {0, -30}, {740, 70}, 48, kText, "On a keyboard", "На клавиатуре");
    const auto joined = [](std::string_view language) {
        std::string text;
        for (const std::string& line : KeyboardHelp::Text(language)) text += (text.empty() ? "" : "\n") + line;
        return text;
    };
    Text* keys =
        Label(card, "Keys", {0, -330}, {760, 500}, 34, kSoftText, joined("en"), joined("ru"), TextAnchor::UpperLeft);
    keys->bestFit = true;
    keys->minSize = 24;
    keys->maxSize = 34;
    Label(card, "Made", {0, -h / 2 + 80}, {740, 70}, 38, parts::kQuiet, "Mirabloc Puzzle", "Mirabloc Головоломка");
}

// --- the cover and the consent

LoadScreen* BuildLoadCover() {
    GameObject* root = RectTransform::Create("LoadScreen", nullptr);
    root->AddComponent<Canvas>()->sortingOrder = L::kCoverOrder;
    auto* cover = root->AddComponent<LoadScreen>();
    GameObject* bg = Stretched("Background", root);
    auto* img = bg->AddComponent<Image>();
    img->color = Palette::background;
    img->raycastTarget = true;  // the menu behind takes no touch while the cover shows
    Title(root, 330);
    GameObject* track = Placed("BarTrack", root, {0, -380}, {720, 56});
    Picture(track, Sprites::RoundedRect(28), BoardPalette::emptyCell, ImageType::Sliced);
    GameObject* fill = Placed("Bar", track, {0, 0}, {704, 40});
    // A capsule of the bar's own size, so the fill cuts it rather than stretching it.
    const std::string key = "start/bar/704x40";
    std::shared_ptr<Sprite> capsule = Sprites::Find(key);
    if (!capsule) {
        capsule = P::Paint(key, 704, 40, [](Vector2 p) { return P::Box(p, {352, 20}, {352, 20}, 20); });
        Sprites::Register(capsule);
    }
    Image* bar = Picture(fill, capsule, BoardPalette::block);
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = 0;
    bar->fillAmount = 0;
    cover->loadProgressImage = bar;
    Label(root, "Loading", {0, -470}, {720, 80}, 46, kSoftText, "Loading…", "Загрузка…");
    root->SetActive(false);
    return cover;
}

void BuildConsentPanel(GameObject& root) {
    RectTransform::Stretch(root);
    Veil(&root, Color::Rgb(0x0B121B, 0.9f));
    const float h = 1160;
    GameObject* card = Card(&root, {0, 60}, {kCardWidth, h});
    Badge(card, h, 180, Paint("shield", 108, Shield));
    Text* title =
        Label(card, "Title", {0, h / 2 - 170}, {760, 120}, 68, kText, "Privacy policy", "Политика конфиденциальности");
    title->wrap = false;
    title->bestFit = true;
    title->minSize = 40;
    title->maxSize = 68;
    Text* body = Label(card, "Body", {0, h / 2 - 395}, {740, 300}, 44, kSoftText,
                       "The game keeps your progress and settings on this device and shows ads. "
                       "Please read the privacy policy and accept it to play.",
                       "Игра хранит прогресс и настройки на этом устройстве и показывает рекламу. "
                       "Прочитайте политику конфиденциальности и примите её, чтобы играть.");
    body->bestFit = true;
    body->minSize = 30;
    body->maxSize = 44;
    // The confirm button first: the panel's first button is the one that confirms.
    WordButton(card, "PolicyConfirm", "policy_confirm", {0, -h / 2 + 130}, {560, 170}, kAccent, kText, 70, "Continue",
               "Продолжить");
    // The link to the policy text (the start screen's "policy"): taps on its picture, no
    // button (see above).
    GameObject* link = Placed("PolicyLink", card, {0, -70}, {700, 110});
    auto* linkFace = link->AddComponent<Image>();
    linkFace->sprite = Sprites::RoundedRect(32);
    linkFace->type = ImageType::Sliced;
    linkFace->color = kInset;
    auto* linkKit = link->AddComponent<KButton>();
    linkKit->actionName = StartScreen::kPolicyAction;
    linkKit->image = linkFace;
    Text* linkText =
        Label(link, "Label", {0, 0}, {640, 110}, 46, kWarm, "Read the privacy policy", "Прочитать политику");
    linkText->wrap = false;
    linkText->bestFit = true;
    linkText->minSize = 28;
    linkText->maxSize = 46;
    // The checkbox: the whole row takes the tap, the box shows the tick.
    GameObject* row = Placed("PolicyToggle", card, {0, -240}, {700, 130});
    auto* rowFace = row->AddComponent<Image>();
    rowFace->color = Color(0, 0, 0, 0);
    auto* toggle = row->AddComponent<Toggle>();
    toggle->targetGraphic = rowFace;
    toggle->transition = Transition::None;
    GameObject* box = Placed("Box", row, {-700.0f / 2 + 65, 0}, {100, 100});
    Picture(box, Sprites::RoundedRect(22), kInset, ImageType::Sliced);
    GameObject* tick = Placed("Check", box, {0, 0}, {72, 72});
    toggle->graphic = Picture(tick, Sprites::Icon(SpriteIcon::Check, 72), kWarm);
    Text* accept = Label(row, "Label", {60, 0}, {560, 130}, 44, kText, "I accept the privacy policy",
                         "Я принимаю политику конфиденциальности", TextAnchor::MiddleLeft);
    accept->bestFit = true;
    accept->minSize = 30;
    accept->maxSize = 44;
}

}  // namespace

void BuildStartScene() {
    GameObject::Create("Setting", nullptr)->AddComponent<Setting>();
    // The ad controller on a root object of its own: it keeps it across scene changes.
    GameObject::Create("Ads", nullptr)->AddComponent<Ads::MarletController>();

    GameObject* canvas = RectTransform::Create("Canvas", nullptr);
    canvas->AddComponent<Canvas>()->sortingOrder = L::kMenuOrder;
    parts::Backdrop(canvas);

    GameObject* menu = BuildMenuScreen(canvas);
    GameObject* play = BuildPlayScreen(canvas);
    GameObject* settingsPanel = BuildSettingsPanel(canvas);

    BuildLoadCover();

    GameObject* consent = RectTransform::Create("PolicyAccept", nullptr);
    consent->AddComponent<Canvas>()->sortingOrder = L::kConsentOrder;
    auto* policy = consent->AddComponent<PolicyAccept>();
    policy->policyTemplate = std::make_shared<Prefab>("PolicyPanel", BuildConsentPanel);

    // Built after the cover, so the splash it asks for when it wakes finds it.
    auto* start = GameObject::Create("StartScreen", nullptr)->AddComponent<StartScreen>();
    start->screenCanvasGroup = {menu->GetComponent<CanvasGroup>(), play->GetComponent<CanvasGroup>()};
    start->mainCanvasRect = canvas;
    start->settingObj = settingsPanel;
    start->infoTemplate = std::make_shared<Prefab>("Info", BuildInfoPanel);

    // The statistics window, from the menu's button (the same window as in the Game scene).
    BuildStatsWindow();
    // The music the Game scene carries on.
    GameObject::Create("Music", nullptr)->AddComponent<BackgroundMusic>();
    // The rate-us dialog, built last so it draws over the menu and its panels (under the
    // splash, which it waits out, and the consent panel).
    AddRateUs();
}

}  // namespace scenes
