// Where the game keeps its data on this machine, found the way the game finds it: the
// preference folder of SDL_GetPrefPath(org, app) for the game's names, computed here
// without SDL. On Linux: $XDG_DATA_HOME/<org>/<app>/, or ~/.local/share/<org>/<app>/.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

class GameDataFolder {
public:
    // The store file inside the data folder.
    static constexpr const char* kStoreFile = "store.sqlite";

    // `getenv` looks up an environment variable (nullptr when unset). No folder when
    // neither XDG_DATA_HOME nor HOME is set.
    static std::optional<std::filesystem::path> Default(const std::function<const char*(const char*)>& getenv);
};
