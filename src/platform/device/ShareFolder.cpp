/*
 * Saves a shared picture and its text as a numbered pair in the "shares" folder. Save scans the
 * folder for the highest number in use, then tries to create both files exclusively from the next
 * number on. A taken name leads to another number, while any other error ends the call. The pair
 * is kept whole: when the text cannot be written, the picture just made is removed again.
 */
#include "platform/device/ShareFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// The n of "share-<n>.png" / "share-<n>.txt"; 0 for any other name.
int ShareNumber(const fs::path& file) {
    const std::string ext = file.extension().string();
    if (ext != ".png" && ext != ".txt") return 0;
    const std::string stem = file.stem().string();
    if (stem.rfind("share-", 0) != 0) return 0;
    const std::string digits = stem.substr(6);
    // Nine digits at most keep the sum below within a 32-bit int, the largest being 999999999.
    if (digits.empty() || digits.size() > 9) return 0;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        // For "12" n goes from 1 to 1 * 10 + 2 = 12. Leading zeros are accepted, so "007" counts
        // as 7.
        n = n * 10 + (c - '0');
    }
    return n;
}

// Pictures and texts both count, so a lone text file still reserves its number. Gaps are not
// reused: 1, 2 and 5 give 5. An unreadable folder ends the loop with the highest number found so
// far.
int HighestNumber(const fs::path& folder) {
    int highest = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const int n = ShareNumber(it->path());
        if (n > highest) highest = n;
    }
    return highest;
}

enum class WriteResult { Written, Exists, Failed };

// Creates the file only when no file of that name exists ("x": exclusive).
WriteResult WriteNew(const fs::path& file, const void* data, std::size_t size, std::string& why) {
    std::FILE* out = std::fopen(file.c_str(), "wbx");
    if (!out) {
        if (errno == EEXIST) return WriteResult::Exists;
        why = "cannot create " + file.string() + ": " + std::strerror(errno);
        return WriteResult::Failed;
    }
    // An empty buffer may come with a null pointer, so fwrite is not called for it.
    const bool written = size == 0 || std::fwrite(data, 1, size, out) == size;
    // Kept now because fclose may overwrite errno.
    const int err = written ? 0 : errno;
    // fclose flushes what is still buffered, so a full disk may show only here; its result decides
    // success along with that of fwrite.
    const bool closed = std::fclose(out) == 0;
    if (written && closed) return WriteResult::Written;
    why = "cannot write " + file.string() + ": " + std::strerror(err != 0 ? err : errno);
    std::error_code ec;
    // The exclusive open proves that this call created the file, so removing it cannot hit someone
    // else's share.
    fs::remove(file, ec);
    return WriteResult::Failed;
}
}  // namespace

Expected<SavedShare> ShareFolder::Save(const fs::path& dataFolder, const std::vector<std::uint8_t>& png,
                                       const std::string& text) {
    const fs::path folder = dataFolder / "shares";
    std::error_code ec;
    // A folder that already exists is no error here.
    fs::create_directories(folder, ec);
    if (ec) return Failure("cannot create " + folder.string() + ": " + ec.message());
    std::string why;
    int n = HighestNumber(folder) + 1;
    // Another run may take a number between the scan and the write: move on to the next.
    for (int attempt = 0; attempt < 100; ++attempt, ++n) {
        SavedShare share{n, folder / ("share-" + std::to_string(n) + ".png"),
                         folder / ("share-" + std::to_string(n) + ".txt")};
        const WriteResult picture = WriteNew(share.picture, png.data(), png.size(), why);
        if (picture == WriteResult::Failed) return Failure(why);
        if (picture == WriteResult::Exists) continue;
        const WriteResult words = WriteNew(share.text, text.data(), text.size(), why);
        if (words == WriteResult::Written) return share;
        // Reached when the text failed or its name was taken. The picture goes in both cases, so
        // that a number never joins files of two runs; a taken name then moves on to n + 1.
        fs::remove(share.picture, ec);
        if (words == WriteResult::Failed) return Failure(why);
    }
    return Failure("no free share number in " + folder.string());
}
