// The action names of the board's kit buttons, as their clicks carry them (KButton) and
// scripts tap them (tap-action boost_1).
#pragma once

#include <string>
#include <string_view>

namespace actions {
inline constexpr int kBoostCount = 2;  // 1: fill a cell, 2: remove a block
// The action of boost button num: "boost_1", "boost_2".
inline std::string Boost(int num) { return "boost_" + std::to_string(num); }
// The boost (1 … kBoostCount) a click's action names, or 0 for any other action.
inline int BoostOf(std::string_view action) {
    for (int num = 1; num <= kBoostCount; ++num)
        if (action == Boost(num)) return num;
    return 0;
}
}  // namespace actions
