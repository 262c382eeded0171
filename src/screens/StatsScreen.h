// The statistics window: the lifetime statistics (LifetimeStats, else what the store holds)
// as rows of a name and a value, and a bar chart of the last games' final scores, drawn by
// the UI layer. Reached from the settings window ("stats_open") and the start menu; the
// values are read again each time it opens. Game time stands still while it shows.
//
//   "stats_open"  -> BtnOpen(): the tap clip, shown, the values read.
//   "stats_close" -> BtnClose(): the tap clip, hidden.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "gameflow/StatsData.h"
#include "uikit/KActionWindow.h"

class Text;

class StatsScreen : public KActionWindow {
public:
    static constexpr const char* kOpenAction = "stats_open";
    static constexpr const char* kCloseAction = "stats_close";

    StatsScreen() : KActionWindow(kOpenAction, kCloseAction) {}

    // The rows, in the order they are shown.
    enum Row { Games, Best, Average, Lines, Blocks, Longest, Boosts, Continues, Time, kRows };
    // The value a row shows for these statistics ("1 234", "56.5", "1:02:03").
    static std::string RowValue(Row row, const StatsData& stats);

    static StatsScreen* Inst();

    std::array<Ref<Text>, kRows> values;  // the value text of each row
    std::vector<Ref<GameObject>> bars;    // the chart's bars, oldest game first (StatsData::kRecentGames)
    float barMaxHeight = 200;             // a bar's height for the best of the shown scores
    Ref<GameObject> chartEmpty;           // shown while there is no game to chart

    // Reads the statistics again and shows them.
    void Refresh();

protected:
    void OnShown(bool on) override {
        if (on) Refresh();
    }
};
