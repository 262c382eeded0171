// Helpers for the store tests: file bytes, and ways to make a
// folder read-only or the disk refuse writes even when the tests run as root.
#pragma once

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "support/SqliteDatabase.h"
#include "support/TempFolder.h"

// Built by appending: GCC 12 warns falsely on "literal" + std::to_string(...).
inline std::string Name(std::string_view prefix, long long number) {
    std::string name(prefix);
    name += std::to_string(number);
    return name;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// While alive, the calling thread (and threads it starts) obeys file permission bits even
// as root, by lowering the permission-override capabilities from the effective set. They
// stay permitted, so the destructor raises them again.
class ObeyPermissions {
public:
    ObeyPermissions() {
        if (::geteuid() != 0) return;
        if (!Get(data_)) return;
        __user_cap_data_struct lowered[2] = {data_[0], data_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        changed_ = Set(lowered);
    }
    ~ObeyPermissions() {
        if (changed_) Set(data_);
    }
    ObeyPermissions(const ObeyPermissions&) = delete;
    ObeyPermissions& operator=(const ObeyPermissions&) = delete;

private:
    static bool Get(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool Set(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct data_[2] = {};
    bool changed_ = false;
};

// True when creating a file in `folder` fails, i.e. the folder really is read-only for us.
inline bool FolderRefusesWrites(const std::filesystem::path& folder) {
    std::filesystem::path probe = folder / "probe";
    std::ofstream out(probe);
    if (!out) return true;
    out.close();
    std::filesystem::remove(probe);
    return false;
}

// True when `file` cannot be opened for writing.
inline bool FileRefusesWrites(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    return !out;
}

// While alive, every write to a regular file at an offset past the first byte fails,
// as on a full disk (the process's file-size limit, with its signal ignored).
class RefuseFileWrites {
public:
    RefuseFileWrites() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved_;
        tiny.rlim_cur = 1;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~RefuseFileWrites() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, oldHandler_);
    }
    RefuseFileWrites(const RefuseFileWrites&) = delete;
    RefuseFileWrites& operator=(const RefuseFileWrites&) = delete;

private:
    rlimit saved_{};
    sighandler_t oldHandler_ = SIG_DFL;
};
