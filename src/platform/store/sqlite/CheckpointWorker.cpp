#include "platform/store/sqlite/CheckpointWorker.h"

#include "platform/engine/Log.h"

#include <pthread.h>
#include <sched.h>
#include <sqlite3.h>

#include <string>

std::unique_ptr<CheckpointWorker> CheckpointWorker::Start(const std::filesystem::path& path, bool fullSync,
                                                          const std::atomic<std::uint64_t>& writes) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The same durability as the game's connection for the one write this one makes.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr, nullptr,
                          nullptr);
    // A connection only learns that the file runs a write-ahead log when it first reads
    // it; until then a checkpoint on it quietly does nothing.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_wal_autocheckpoint(db, 0);
    if (rc != SQLITE_OK) {
        Log::Warning("Key-value store: the background checkpoint cannot open \"" + path.string() + "\" (" +
                     sqlite3_errstr(rc) + "); the log is folded in on pause, quit and idle moments instead");
        sqlite3_close(db);
        return nullptr;
    }
    return std::unique_ptr<CheckpointWorker>(new CheckpointWorker(db, writes));
}

CheckpointWorker::CheckpointWorker(sqlite3* db, const std::atomic<std::uint64_t>& writes)
    : db_(db), writes_(writes), thread_([this] { Run(); }) {}

CheckpointWorker::~CheckpointWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close(db_);
}

void CheckpointWorker::Request(std::uint64_t generation) {
    // The lock is only ever held for a flag flip, never across a fold, so the caller
    // cannot wait on the worker's disk work here.
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (generation > requested_) requested_ = generation;
    }
    wake_.notify_one();
}

void CheckpointWorker::Run() {
#ifdef SCHED_BATCH
    // A batch thread never preempts the thread that wakes it. Without this, the first
    // wake from a write (a log past checkpointPages) put the worker on the game thread's
    // CPU and left the game thread waiting, runnable, for 1-7 ms. It still gets a full
    // share of the CPU once running. Failing to switch costs only that.
    sched_param param{};
    param.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
#endif
    for (;;) {
        std::uint64_t generation = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return requested_ != 0 || stopping_; });
            if (stopping_) return;
            generation = requested_;
            requested_ = 0;
            running_ = true;
        }
        runs_.fetch_add(1, std::memory_order_acq_rel);
        int rc = SQLITE_OK;
        if (Fold(db_, writes_, generation, false, rc)) {
            if (generation > foldedThrough_.load(std::memory_order_relaxed))
                foldedThrough_.store(generation, std::memory_order_release);
        } else if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && !warned_) {
            warned_ = true;
            Log::Warning(std::string("Key-value store: background checkpoint failed (") + sqlite3_errmsg(db_) +
                         "); the entries stay safe in the log");
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running_ = false;
        }
        idle_.notify_all();
    }
}

void CheckpointWorker::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return requested_ == 0 && !running_; });
}

bool CheckpointWorker::Fold(sqlite3* db, const std::atomic<std::uint64_t>& writes, std::uint64_t generation, bool trim,
                            int& rc) {
    int logFrames = 0;
    int copiedFrames = 0;
    rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if (rc != SQLITE_OK) return false;
    // Frames a reader of an older snapshot still needs (a maintainer tool on the file)
    // stay in the log until a later fold.
    if (copiedFrames < logFrames) return false;
    auto gameIsWriting = [&] { return writes.load(std::memory_order_acquire) != generation; };
    if (gameIsWriting()) return true;
    // TRUNCATE now has nothing left to copy; it resets the log and trims the file, under
    // the writer's lock, which is why only Flush() asks for it: giving a 32 MB log's
    // blocks back to the file system took 23-25 ms, and a write arriving meanwhile waited
    // all of it.
    if (trim && sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
        return true;
    if (!gameIsWriting()) StartLogOver(db);
    return true;
}

bool CheckpointWorker::StartLogOver(sqlite3* db) {
    // A write that changes nothing: page 1 rewritten with the user version it holds. As
    // the first commit of a fresh log it writes and syncs the log header.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    sqlite3_stmt* read = nullptr;
    long long version = 0;
    bool ok = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW;
    if (ok) version = sqlite3_column_int64(read, 0);
    sqlite3_finalize(read);
    const std::string write = "PRAGMA user_version=" + std::to_string(version);
    ok = ok && sqlite3_exec(db, write.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}
