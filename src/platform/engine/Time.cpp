/*
 * Forwards game code's clock queries to the current engine, so an engine must be running when they
 * are called.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

float Time::deltaTime() { return Engine::Current().clock.deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().clock.unscaledDeltaTime; }
// The clock counts in double; past 131072 seconds (about 36 hours) a float moves in steps of 1/64
// s, so long runs need timeAsDouble().
float Time::time() { return static_cast<float>(Engine::Current().clock.time); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().clock.unscaledTime); }
double Time::timeAsDouble() { return Engine::Current().clock.time; }
double Time::unscaledTimeAsDouble() { return Engine::Current().clock.unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current().clock.unscaledTime); }
float Time::timeScale() { return Engine::Current().clock.timeScale; }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
uint64_t Time::frameCount() { return Engine::Current().clock.frameCount; }
