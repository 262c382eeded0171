// A program test's own folder and the JSON files the program writes. The program runs from
// the folder, so the dumps and screenshots a script names without a path land in it; its
// data folder is `data` inside. The folder is a fresh TempFolder, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "ProgramRun.h"
#include "support/TempFolder.h"

namespace programtest {

// The JSON in the file. A file that is missing or holds no JSON fails the test, naming the
// file, and reads as null.
inline nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        ADD_FAILURE() << "no file " << file;
        return nullptr;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        ADD_FAILURE() << "no JSON in " << file;
        return nullptr;
    }
    return j;
}

class ProgramFolder {
public:
    const std::filesystem::path& Path() const { return folder_.Path(); }
    std::filesystem::path Data() const { return Path() / "data"; }

    // Writes the text to a file of that name in the folder; its path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path() / name) << text;
        return Path() / name;
    }

    // Runs the program headless from the folder on its data folder with these options.
    ProgramRun Run(const std::string& options) const {
        return Mirabloc("--headless --data-dir " + Data().string() + " " + options,
                        "cd " + Path().string() + " && SDL_AUDIODRIVER=dummy");
    }

    // Runs the script text, written to the file scriptName in the folder, with these options.
    ProgramRun Play(const std::string& options, const std::string& script,
                    const std::string& scriptName = "script.txt") const {
        return Run(options + " --script " + Write(scriptName, script).string());
    }

    // The JSON file of that name in the folder (a dump the script wrote).
    nlohmann::json Json(const std::string& name) const { return ReadJson(Path() / name); }

private:
    TempFolder folder_;
};

}  // namespace programtest
