/*
 * Fills the statistics window from one snapshot of the lifetime statistics. Refresh, called each
 * time the window is shown, writes the rows through RowValue and then lays out the chart. Bars are
 * aligned right and scaled to the best score among those shown, so a higher game outside the chart
 * does not flatten it.
 */
#include "screens/StatsScreen.h"

#include <algorithm>
#include <cmath>

#include "gameflow/LifetimeStats.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// Thousands apart by a thin space, as the score labels are.
std::string Whole(std::int64_t n) {
    std::string digits = std::to_string(n);
    // Works from the right, so an insertion never shifts a place still to come: 1234567 is split
    // at 4, then at 1, giving 1 234 567.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), " ");
    return digits;
}
}  // namespace

StatsScreen* StatsScreen::Inst() { return FindInstance<StatsScreen>(); }

std::string StatsScreen::RowValue(Row row, const StatsData& s) {
    switch (row) {
        case Games: return Whole(s.gamesPlayed);
        case Best: return Whole(s.bestScore);
        case Average: return Whole(std::llround(s.AverageScore()));
        case Lines: return Whole(s.linesCleared);
        case Blocks: return Whole(s.blocksCleared);
        case Longest: return Whole(s.longestGame);
        case Boosts: return Whole(s.boostsUsed);
        case Continues: return Whole(s.continuesTaken);
        case Time: return FormatPlayTime(s.secondsPlayed);
        case kRows: break;
    }
    return "";
}

void StatsScreen::Refresh() {
    const StatsData s = LifetimeStats::Stored();
    for (int r = 0; r < kRows; ++r)
        if (Text* t = values[static_cast<std::size_t>(r)].Get()) t->text = RowValue(static_cast<Row>(r), s);
    // The newest game at the right end; the best shown score fills the chart's height.
    const std::size_t n = std::min(s.recentScores.size(), bars.size());
    // Starting at 1 keeps the division below defined when the shown scores are all 0.
    std::int64_t top = 1;
    for (std::size_t i = s.recentScores.size() - n; i < s.recentScores.size(); ++i)
        top = std::max(top, s.recentScores[i]);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        GameObject* bar = bars[i].Get();
        if (!bar) continue;
        // With 10 bars and 3 games, bar 9 takes the newest, bar 7 the oldest, and bars 0 to 6 are
        // hidden.
        const std::size_t fromEnd = bars.size() - 1 - i;
        const bool shown = fromEnd < n;
        bar->SetActive(shown);
        if (!shown) continue;
        const std::int64_t score = s.recentScores[s.recentScores.size() - 1 - fromEnd];
        // For a height of 200 and a best of 400, a score of 100 gives 50; a score of 4 gives 2,
        // raised to 6.
        const float h = std::max(6.0f, barMaxHeight * static_cast<float>(score) / static_cast<float>(top));
        RectTransform::SetSize(*bar, {RectTransform::Size(*bar).x, h});
    }
    if (GameObject* empty = chartEmpty.Get()) empty->SetActive(n == 0);
}
