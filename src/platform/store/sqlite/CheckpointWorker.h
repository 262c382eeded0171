// Folds the write-ahead log into the main database file on a thread of its own, with its
// own connection, so the game's writing thread never pays for a checkpoint.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

class CheckpointWorker {
public:
    // Null (the reason logged) when the worker's connection cannot be opened.
    static std::unique_ptr<CheckpointWorker> Start(const std::filesystem::path& path);
    ~CheckpointWorker();  // finishes a checkpoint in progress, then stops
    CheckpointWorker(const CheckpointWorker&) = delete;
    CheckpointWorker& operator=(const CheckpointWorker&) = delete;

    // Asks for a checkpoint and returns at once; requests made while one runs merge.
    void Request();
    // Blocks until every request so far is served. For tests and tools only: it waits
    // on the disk, which the game's thread never does.
    void WaitIdle();

private:
    explicit CheckpointWorker(sqlite3* db);
    void Run();

    sqlite3* db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool requested_ = false;
    bool running_ = false;
    bool stopping_ = false;
    bool warned_ = false;
    std::thread thread_;
};
