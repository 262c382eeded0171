// Read-only view of the running engine's clock for game code.
#pragma once

#include <cstdint>

class Time {
public:
    static float deltaTime();  // game delta = unscaled delta × time scale
    static float unscaledDeltaTime();
    static float time();  // game time since start
    static float unscaledTime();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float realtimeSinceStartup();  // unscaled time since the engine started
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
};
