// Making sure the game's data folder can be used before anything is stored in it.
#pragma once

#include <filesystem>
#include <string>

class DataFolder {
public:
    // Creates the folder (and its parents) when missing and checks that a file can be
    // written in it. False, with the reason in why, when the folder cannot be used: the
    // path names a file, a parent cannot be created, the folder is read-only.
    static bool Prepare(const std::filesystem::path& folder, std::string& why);
};
