/*
 * Creates the data folder if needed and tries a small write in it, telling an unusable folder (a
 * Failure) from a read-only one (an Access that says why).
 */
#include "platform/device/DataFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

Expected<DataFolder::Access> DataFolder::Prepare(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    if (folder.empty()) return Failure("no folder was given");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Failure("cannot create " + folder.string() + ": " + ec.message());
    if (!fs::is_directory(folder, ec)) return Failure(folder.string() + " is not a folder");
    // Permissions say little (read-only mounts, ownership): writing a file is the test.
    const fs::path probe = folder / (".write-test-" + std::to_string(::getpid()));
    Access access;
    int err = 0;
    if (std::FILE* out = std::fopen(probe.c_str(), "wb")) {
        if (std::fputs("ok", out) < 0) err = errno;
        // Buffered bytes may reach the disk only at the close, so a full disk can show up here; an
        // earlier error is kept.
        if (std::fclose(out) != 0 && err == 0) err = errno;
    } else {
        err = errno;
    }
    if (err != 0) {
        access.writable = false;
        access.whyReadOnly = "cannot write into " + folder.string() + " (" + std::strerror(err) + ")";
    }
    // Runs after a failed write too, and a failed removal does not change the answer.
    fs::remove(probe, ec);
    return access;
}
