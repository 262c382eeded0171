/*
 * Builds the path from the caller's environment lookup alone, without checking that the folder
 * exists.
 */
#include "save/GameDataFolder.h"

#include "platform/device/sdl/SdlDevice.h"

std::optional<std::filesystem::path> GameDataFolder::Default(const std::function<const char*(const char*)>& getenv) {
    const SdlDeviceOptions game;  // the org and app names the game asks SDL for
    std::filesystem::path base;
    // An empty value counts as unset: with XDG_DATA_HOME empty, HOME is tried next.
    if (const char* xdg = getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        base = xdg;
    } else if (const char* home = getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        return std::nullopt;
    }
    return base / game.org / game.app;
}
