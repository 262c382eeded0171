// The easing curves the game animates with, in their standard formulas.
#pragma once

enum class Ease { Linear, InSine, InOutSine, InQuad, OutQuad, InQuart, OutBack };

// What a tween uses when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress for t in [0, 1]: 0 at t = 0 and 1 at t = 1; OutBack overshoots
// above 1 on the way.
float EaseValue(Ease ease, float t);
