// Folds the write-ahead log into the main database file on a thread of its own, with its
// own connection, so the game's writing thread never pays for a checkpoint. Also home of
// the fold itself, which the store runs on its own connection where a frame costs nothing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

class CheckpointWorker {
public:
    // Null (the reason logged) when the worker's connection cannot be opened. `writes` is
    // the store's count of writes, read here to see whether the game writes again; it
    // must outlive the worker.
    static std::unique_ptr<CheckpointWorker> Start(const std::filesystem::path& path, bool fullSync,
                                                   const std::atomic<std::uint64_t>& writes);
    ~CheckpointWorker();  // finishes a fold in progress, then stops
    CheckpointWorker(const CheckpointWorker&) = delete;
    CheckpointWorker& operator=(const CheckpointWorker&) = delete;

    // Asks for a fold of every write counted up to `generation` and returns at once. The
    // caller only waits for a flag flip; a request made while a fold runs is served right
    // after it, requests waiting together merge.
    void Request(std::uint64_t generation);
    // The highest generation a finished fold covers: the main file alone holds every
    // write counted up to it. 0 before the first one. Any thread.
    std::uint64_t FoldedThrough() const { return foldedThrough_.load(std::memory_order_acquire); }
    // Folds run so far (tests: a store with nothing to fold starts none).
    int Runs() const { return runs_.load(std::memory_order_acquire); }
    // Blocks until every request so far is served. For tests and tools, and for the
    // store's last bound (hardLimitPages): it waits on the disk.
    void WaitIdle();

    // One fold on any connection to the file. A PASSIVE checkpoint copies the log into the
    // main file without taking a lock a writer needs. Once every frame is copied, and
    // unless `writes` moved past `generation` meanwhile (the game is writing again and its
    // lock is left alone), the log is started over by a write of its own, after trimming
    // the file to nothing when `trim`. Starting over costs an fsync of the new log header,
    // which SQLite makes inside the first commit after every restart: paid here, not by
    // the game's next write. Returns true when the main file holds every write committed
    // before the call, false when another connection was folding at the moment or the
    // disk failed (`rc`).
    static bool Fold(sqlite3* db, const std::atomic<std::uint64_t>& writes, std::uint64_t generation, bool trim,
                     int& rc);

private:
    CheckpointWorker(sqlite3* db, const std::atomic<std::uint64_t>& writes);
    void Run();
    static bool StartLogOver(sqlite3* db);

    sqlite3* db_;
    const std::atomic<std::uint64_t>& writes_;
    std::atomic<std::uint64_t> foldedThrough_{0};
    std::atomic<int> runs_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::uint64_t requested_ = 0;  // the newest generation asked for, 0: none waiting
    bool running_ = false;
    bool stopping_ = false;
    bool warned_ = false;
    std::thread thread_;
};
