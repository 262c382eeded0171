// The window remembers where it was: its windowed position and size and whether it was
// fullscreen are kept in the store under "window" when the run ends, and the next run in a
// window opens there (unless --window names a size). The window backend puts a remembered
// frame that is on no display any more back on the primary one (FitToDisplays).
#pragma once

#include <optional>

#include "platform/render/sdl/WindowPlacement.h"

class KeyValueStore;

namespace windowmemory {
inline constexpr const char* kKey = "window";

// The remembered placement; none when nothing is stored, or what is stored cannot be read
// (said once in the log; the entry is left for the next save to replace).
std::optional<WindowPlacement> Load(const KeyValueStore& store);
void Save(KeyValueStore& store, const WindowPlacement& placement);

}  // namespace windowmemory
