// The names of the sound clips the game plays (the files <sound folder>/<name>.wav).
#pragma once

#include <string>

namespace clips {
inline constexpr const char* kTap = "click";     // every tap of a button
inline constexpr const char* kTapBack = "back";  // a tap that goes back
inline constexpr const char* kBlocksDelete = "blocks_delete";
inline constexpr const char* kCombo = "combo";
inline constexpr const char* kBoostAdd = "boost_add";
inline constexpr const char* kBoostDestroy = "boost_destroy";
inline constexpr const char* kMusic = "music";  // the background loop, streamed
inline constexpr int kPianoNotes = 7;
// The piano note n (1 … kPianoNotes) played for each traced cell: "5/n".
inline std::string PianoNote(int n) { return "5/" + std::to_string(n); }
}  // namespace clips
