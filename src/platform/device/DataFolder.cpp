#include "platform/device/DataFolder.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

bool DataFolder::Prepare(const std::filesystem::path& folder, std::string& why) {
    namespace fs = std::filesystem;
    if (folder.empty()) {
        why = "no folder was given";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        why = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        why = folder.string() + " is not a folder";
        return false;
    }
    // Permissions say little (read-only mounts, ownership): writing a file is the test.
    const fs::path probe = folder / (".write-test-" + std::to_string(::getpid()));
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "ok";
        out.flush();
        if (!out) {
            fs::remove(probe, ec);
            why = "cannot write into " + folder.string();
            return false;
        }
    }
    fs::remove(probe, ec);
    return true;
}
