// Making sure the game's data folder can be used before anything is stored in it.
#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/Expected.h"

class DataFolder {
public:
    // What the game may do with a prepared folder. A read-only one (a read-only mount, a
    // folder of another user) still holds what was saved before: the game can be played
    // from it in memory, with nothing written back.
    struct Access {
        bool writable = true;
        std::string whyReadOnly;  // when !writable: what the write test met
    };

    // Creates the folder (and its parents) when missing and checks, by writing a file,
    // whether it can be written. A failure, with the reason, when the folder cannot be used
    // at all: the path names a file, a parent cannot be created, the path is empty.
    static Expected<Access> Prepare(const std::filesystem::path& folder);
};
