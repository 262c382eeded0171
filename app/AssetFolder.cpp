/*
 * Decides which folder a run takes its generated assets from by counting the .wav files under each
 * candidate's sound folder. The installed and build folders must hold at least one clip to be
 * picked, so an existing but empty one does not stop the search. Errors while counting lower the
 * count instead of throwing.
 */
#include "app/AssetFolder.h"

#include <SDL.h>

#include <system_error>

#include "platform/engine/Log.h"

#ifndef MB_INSTALLED_ASSETS
#define MB_INSTALLED_ASSETS "../share/mirabloc"
#endif

namespace {
namespace fs = std::filesystem;

// The clips under folder/sound (5/1.wav sits a level down), 0 when there is no such folder.
int CountClips(const fs::path& folder) {
    std::error_code ec;
    const fs::path sound = folder / "sound";
    if (!fs::is_directory(sound, ec)) return 0;
    int n = 0;
    for (auto it = fs::recursive_directory_iterator(sound, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Kept apart from ec, which the loop condition tests: one entry whose type cannot be read
        // is skipped and the walk goes on.
        std::error_code type;
        if (it->path().extension() == ".wav" && it->is_regular_file(type)) ++n;
    }
    return n;
}

AssetsFound Chosen(fs::path folder, const char* from) {
    const int clips = CountClips(folder);
    Log::Info("Sound clips: " + std::to_string(clips) + " in " + (folder / "sound").string() + " (" + from + ")");
    return {std::move(folder), clips, from};
}
}  // namespace

fs::path InstalledAssetsDir(const fs::path& programDir) {
    // Works on the text of the path alone, so the folder need not exist: with the default,
    // /usr/bin gives /usr/share/mirabloc.
    return (programDir / MB_INSTALLED_ASSETS).lexically_normal();
}

AssetsFound FindAssets(const AssetPlaces& places) {
    if (!places.chosen.empty()) {
        // An explicit choice ends the search even without clips; the installed and build folders
        // are not tried.
        if (CountClips(places.chosen) == 0) {
            Log::Warning("No sound clips in " + (places.chosen / "sound").string() +
                         " (given by --assets): the game plays without sound");
            return {places.chosen, 0, "--assets"};
        }
        return Chosen(places.chosen, "--assets");
    }
    fs::path installed;
    if (!places.programDir.empty()) {
        installed = InstalledAssetsDir(places.programDir);
        if (CountClips(installed) > 0) return Chosen(installed, "installed");
    }
    if (CountClips(places.buildDir) > 0) return Chosen(places.buildDir, "build");
    std::string where = (places.buildDir / "sound").string();
    if (!installed.empty()) where = (installed / "sound").string() + " or " + where;
    Log::Warning("No sound clips in " + where + ": the game plays without sound");
    // The folder is still named with a count of 0, so the caller has a path to use.
    return {installed.empty() ? places.buildDir : installed, 0, installed.empty() ? "build" : "installed"};
}

fs::path RunningProgramDir() {
    // SDL reads /proc/self/exe on Linux (and its own way elsewhere), links resolved.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    fs::path dir = base;
    // SDL hands the string over to the caller; dir holds its own copy by now.
    SDL_free(base);
    return dir;
}
