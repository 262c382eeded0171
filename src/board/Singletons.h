// The board's one answer to a singleton that is not there (an Inst() that finds nothing,
// as when a scene is built without one of its parts): the step that needed it is skipped,
// and the first miss of each kind in an engine run is logged, naming what was skipped.
// Only the settings asset is optional by design: without it the defaults apply.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

class EffectsController;
class Field;
class FieldController;
class GameManager;
class ProgressManager;

template <class T> inline constexpr const char* kSingletonName = "singleton";
template <> inline constexpr const char* kSingletonName<EffectsController> = "effects controller";
template <> inline constexpr const char* kSingletonName<Field> = "board grid";
template <> inline constexpr const char* kSingletonName<FieldController> = "board controller";
template <> inline constexpr const char* kSingletonName<GameManager> = "game manager";
template <> inline constexpr const char* kSingletonName<ProgressManager> = "progress record";

// T::Inst(), or null after logging (once per kind and engine run) that `step` is skipped.
template <class T> T* NeedInst(std::string_view step) {
    if (T* t = T::Inst()) return t;
    struct Missed {
        bool logged = false;
    };
    Missed& missed = Engine::Current().State<Missed>();
    if (!missed.logged) {
        missed.logged = true;
        Log::Error(std::string("No ") + kSingletonName<T> + " in the loaded scenes: " + std::string(step) +
                   " is skipped (later misses of it are not logged)");
    }
    return nullptr;
}
