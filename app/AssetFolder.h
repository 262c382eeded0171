// Where a run of the game finds its generated assets: the folder that holds sound/<name>.wav
// (and whatever the build generates beside it later).
//
// The order, first match wins:
//   1. --assets DIR, taken as given (a folder without sound/ is said once, and the run is silent);
//   2. the installed game's own folder, found from the program's path: <bin>/../share/mirabloc
//      for `cmake --install` and the .deb (the relative part follows the install layout);
//   3. the build folder's assets, where tools/synth writes them (a game run from the build).
// When neither 2 nor 3 holds sound clips, one log line names both places and the game plays
// without sound, as it does without an audio device.
#pragma once

#include <filesystem>
#include <string>

struct AssetPlaces {
    std::filesystem::path chosen;      // --assets; empty when not given
    std::filesystem::path programDir;  // the folder of the running program; empty when unknown
    std::filesystem::path buildDir;    // the build's own assets folder
};

struct AssetsFound {
    std::filesystem::path folder;  // what the run uses (a missing one still names a place)
    int soundClips = 0;            // .wav files under folder/sound
    std::string from;              // "--assets", "installed" or "build": which rule chose it
};

// The installed assets beside a program in `programDir` (<programDir>/../share/mirabloc).
std::filesystem::path InstalledAssetsDir(const std::filesystem::path& programDir);

// Picks the folder by the order above and logs the choice: an info line naming the folder
// and how many clips it holds, or one warning when there are none.
AssetsFound FindAssets(const AssetPlaces& places);

// The folder of the running program, from the system (empty when it cannot be told).
std::filesystem::path RunningProgramDir();
