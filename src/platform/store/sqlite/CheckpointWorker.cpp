#include "platform/store/sqlite/CheckpointWorker.h"

#include "platform/engine/Log.h"

#include <sqlite3.h>

#include <string>

std::unique_ptr<CheckpointWorker> CheckpointWorker::Start(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // A connection only learns that the file runs a write-ahead log when it first reads
    // it; until then a checkpoint on it quietly does nothing.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_wal_autocheckpoint(db, 0);
    if (rc != SQLITE_OK) {
        Log::Warning("Key-value store: the background checkpoint cannot open \"" +
                     path.string() + "\" (" + sqlite3_errstr(rc) +
                     "); the log is folded in on pause and quit instead");
        sqlite3_close(db);
        return nullptr;
    }
    return std::unique_ptr<CheckpointWorker>(new CheckpointWorker(db));
}

CheckpointWorker::CheckpointWorker(sqlite3* db) : db_(db), thread_([this] { Run(); }) {}

CheckpointWorker::~CheckpointWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close(db_);
}

void CheckpointWorker::Request() {
    // The lock is only ever held for a flag flip, never across a checkpoint, so the
    // caller cannot wait on the worker's disk work here.
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

void CheckpointWorker::Run() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return requested_ || stopping_; });
            if (stopping_) return;
            requested_ = false;
            running_ = true;
        }
        // PASSIVE takes no lock a writer needs: the game's commits go on meanwhile, and
        // once every frame is copied the next commit starts the log over from the top.
        int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                           nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY && !warned_) {
            warned_ = true;
            Log::Warning(std::string("Key-value store: background checkpoint failed (") +
                         sqlite3_errmsg(db_) + "); the entries stay safe in the log");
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
    idle_.wait(lock, [this] { return !requested_ && !running_; });
}
