// The desktop's stand-in for a share sheet: each share is kept as a numbered picture and
// text under <data folder>/shares, so the player finds every one of them afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Expected.h"

struct SavedShare {
    int number = 0;                 // n of share-<n>
    std::filesystem::path picture;  // shares/share-<n>.png
    std::filesystem::path text;     // shares/share-<n>.txt
};

class ShareFolder {
public:
    // Writes share-<n>.png and share-<n>.txt, n one more than the highest number already
    // there (1 for the first), creating the files exclusively so nothing is overwritten,
    // not even by another run writing at the same moment. A failure, with the reason, when
    // the files could not be written; nothing half-written is left behind.
    static Expected<SavedShare> Save(const std::filesystem::path& dataFolder, const std::vector<std::uint8_t>& png,
                                     const std::string& text);
};
