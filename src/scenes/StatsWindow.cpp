/*
 * Lays out the statistics window once, top to bottom: the card, then the rows, then the chart
 * below wherever the rows ended. No statistics are read here. Value texts start at "0" and bars
 * start hidden, and both are handed to the StatsScreen component through its values, bars,
 * barMaxHeight and chartEmpty fields. StatsIcon draws the badge's picture and can be called on its
 * own for a button elsewhere.
 */
#include "scenes/StatsWindow.h"

#include "gameflow/StatsData.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SpritePainter.h"
#include "scenes/PauseWindowParts.h"
#include "scenes/PauseWindows.h"
#include "screens/StatsScreen.h"

namespace scenes {
namespace {
using namespace pausewindows;
using P = SpritePainter;
using L = PauseWindowsLayout;

// The height has to hold the rows and the chart together: the chart's base line ends at y = -576,
// and the card's lower edge is at -690.
constexpr float kCardHeight = 1380;
constexpr float kRowHeight = 74;
constexpr float kChartHeight = 250;
constexpr float kChartWidth = 700;

}  // namespace

// Three rising bars on a base line: the badge's picture.
std::shared_ptr<Sprite> StatsIcon(int size) {
    // The size is part of the key, so each size is painted once and later calls return the
    // registered sprite.
    const std::string key = "stats/chart/" + std::to_string(size);
    if (auto s = Sprites::Find(key)) return s;
    const float k = static_cast<float>(size);
    auto s = P::Paint(key, size, size, [k](Vector2 p) {
        // The shape is described on a unit square with y up, so the same numbers serve any size.
        // Multiplying the distance by k at the end turns it back into pixels.
        const Vector2 u = p / k;
        float d = P::Box(u, {0.5f, 0.17f}, {0.36f, 0.035f}, 0.02f);
        // The three bars share the bottom edge 0.19 (0.33 - 0.14, 0.43 - 0.24, 0.55 - 0.36),
        // slightly inside the base line, whose top is at 0.205, so no gap shows between them. Keep
        // centre minus half-height equal when changing a bar.
        d = P::Union(d, P::Box(u, {0.28f, 0.33f}, {0.08f, 0.14f}, 0.03f));
        d = P::Union(d, P::Box(u, {0.5f, 0.43f}, {0.08f, 0.24f}, 0.03f));
        d = P::Union(d, P::Box(u, {0.72f, 0.55f}, {0.08f, 0.36f}, 0.03f));
        return d * k;
    });
    Sprites::Register(s);
    return s;
}

namespace {
// One line of the table: which value it shows and its name in both languages. The table's order is
// the order on the card.
struct RowText {
    StatsScreen::Row row;
    const char* en;
    const char* ru;
};
constexpr RowText kRows[] = {
    {StatsScreen::Games, "Games played", "Сыграно игр"},
    {StatsScreen::Best, "Best score", "Лучший счёт"},
    {StatsScreen::Average, "Average score", "Средний счёт"},
    {StatsScreen::Lines, "Lines cleared", "Убрано линий"},
    {StatsScreen::Blocks, "Blocks cleared", "Убрано блоков"},
    {StatsScreen::Longest, "Longest game, moves", "Самая длинная игра, ходов"},
    {StatsScreen::Boosts, "Boosts used", "Бонусов использовано"},
    {StatsScreen::Continues, "Continues taken", "Продолжений за рекламу"},
    {StatsScreen::Time, "Time played", "Время в игре"},
};
}  // namespace

void BuildStatsWindow() {
    const float h = kCardHeight;
    auto [window, card, content] = BuildCardWindow<StatsScreen>(
        "StatsScreen", StatsWindowLayout::kOrder, "stats", h, StatsIcon(static_cast<int>(L::kBadge * 0.6f)),
        "Statistics", "Статистика", 72, StatsScreen::kCloseAction);

    // The rows, on alternate insets so the eye follows a name to its value.
    const float width = L::kCardWidth - 100;
    // The first row is centred at 690 - 260 = 430. Nine steps of 74 leave y at -236, and the chart
    // is placed from there, so adding a row pushes the chart down by 74.
    float y = h / 2 - 260;
    for (std::size_t i = 0; i < std::size(kRows); ++i, y -= kRowHeight) {
        const RowText& r = kRows[i];
        GameObject* row = Placed(std::string("Row_") + std::to_string(i), card, {0, y}, {width, kRowHeight - 6});
        if (i % 2 == 0) Picture(row, Sprites::RoundedRect(20), kInset, ImageType::Sliced);
        Text* name = Label(row, "Name", {-width / 2 + 20 + 250, 0}, {500, kRowHeight - 6}, 40, kSoftText, r.en, r.ru,
                           TextAnchor::MiddleLeft);
        // A long name stays on one line and shrinks from 40 down to 28 instead of wrapping into
        // the next row.
        name->wrap = false;
        name->bestFit = true;
        name->minSize = 28;
        name->maxSize = 40;
        // A number in either language: no translation of its own.
        auto* value = Placed("Value", row, {width / 2 - 20 - 90, 0}, {180, kRowHeight - 6})->AddComponent<Text>();
        value->text = "0";
        value->fontSize = 44;
        value->bold = true;
        value->wrap = false;
        value->alignment = TextAnchor::MiddleRight;
        value->color = kText;
        value->raycastTarget = false;
        // Stored by the row's enum value, not by i, so the table can be reordered without a number
        // landing beside the wrong name.
        window->values[static_cast<std::size_t>(r.row)] = value;
    }

    // The chart of the last games: one bar a game, the newest at the right.
    const float chartTop = y - 20;
    Label(card, "ChartTitle", {0, chartTop - 30}, {width, 60}, 38, kSoftText, "Last 30 games", "Последние 30 игр");
    // The lower edge of the chart: 70 are kept for the title, so with chartTop at -256 the base is
    // at -576.
    const float base = chartTop - 70 - kChartHeight;
    GameObject* chart = Placed("Chart", card, {0, base + kChartHeight / 2}, {kChartWidth, kChartHeight});
    Picture(Placed("Base", chart, {0, -kChartHeight / 2}, {kChartWidth, 4}), Sprites::RoundedRect(2), kSoftText,
            ImageType::Sliced);
    const std::size_t n = StatsData::kRecentGames;
    // The chart's width is shared equally by the games; a bar fills 70 % of its slot and the rest
    // is the gap to its neighbours.
    const float slot = kChartWidth / static_cast<float>(n);
    for (std::size_t i = 0; i < n; ++i) {
        GameObject* bar = RectTransform::Create("Bar_" + std::to_string(i), chart);
        // The bar's pivot is its bottom edge, so a change of height alone makes it grow upwards
        // from just above the base line.
        RectTransform::Place(*bar, {0.5f, 0.5f}, {0.5f, 0.0f},
                             {-kChartWidth / 2 + slot * (static_cast<float>(i) + 0.5f), -kChartHeight / 2 + 4},
                             {slot * 0.7f, 6});
        Picture(bar, Sprites::RoundedRect(4), i + 1 == n ? kWarm : kAccent, ImageType::Sliced);
        bar->SetActive(false);
        // Bars are stored from left to right, so the last element is the newest game, the one in
        // the warm colour.
        window->bars.push_back(bar);
    }
    // A bar of 240 standing 4 above the chart's bottom ends at 244 of 250, inside the chart.
    window->barMaxHeight = kChartHeight - 10;
    GameObject* empty =
        Label(chart, "Empty", {0, 0}, {kChartWidth, 80}, 40, kSoftText, "No games yet", "Пока нет сыгранных игр")
            ->gameObject();
    window->chartEmpty = empty;

    // Hidden last, once everything has been built and handed to the window.
    content->SetActive(false);
}
}  // namespace scenes
