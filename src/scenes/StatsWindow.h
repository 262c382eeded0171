// The statistics window: a slate card under a badge with a chart, nine rows of a name and
// a value, and the last games' scores as bars; modal, in both languages.
#pragma once

#include <memory>

class Sprite;

namespace scenes {
struct StatsWindowLayout {
    static constexpr int kOrder = 25;  // over the settings window it is opened from
};
void BuildStatsWindow();
// The statistics' picture (three rising bars on a base line), for a button that opens them.
std::shared_ptr<Sprite> StatsIcon(int size);
}  // namespace scenes
