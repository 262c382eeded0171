// The store kept in one SQLite file in the data folder. Every write is committed before the
// call returns; the entries are mirrored in memory, so reads never touch the file and a
// file that stops accepting writes costs the player nothing for the rest of the session.
#pragma once

#include "platform/store/KeyValueStore.h"
#include "platform/store/memory/MemoryStore.h"

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;
class CheckpointWorker;

struct SqliteStoreOptions {
    // synchronous=FULL (fsync on every commit) instead of NORMAL; see SqliteStore.cpp for
    // why NORMAL is the game's choice. Kept selectable for the benchmark.
    bool fullSync = false;
    // Past this many pages in the write-ahead log a worker thread folds it into the main
    // file, on its own connection, without holding up the writer.
    int checkpointPages = 1000;
    // Past this many the writing call folds it in itself: a stall, but the log stays
    // bounded even when the worker cannot keep up or could not start.
    int hardLimitPages = 4000;
    bool backgroundCheckpoint = true;
};

class SqliteStore final : public KeyValueStore {
public:
    // Always yields a working store. Problems with the file are logged and leave the store
    // in memory for the session (IsPersistent() false); a damaged file is set aside under
    // "<path>.damaged-N" (never deleted) and a fresh one is created in its place.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& path,
                                             const SqliteStoreOptions& options = {});
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<StoreEntry> Entries() const override;
    // Folds the write-ahead log into the main file and truncates it, on the calling thread.
    void Flush() override;
    bool IsPersistent() const override;

    // Blocks until the background checkpoint has served every request. For tests and
    // tools; the game never calls it.
    void WaitForBackgroundCheckpoint();

private:
    enum class OpenOutcome { Ready, Damaged, Failed };

    SqliteStore(std::filesystem::path path, const SqliteStoreOptions& options);
    OpenOutcome TryOpen(std::string& reason);
    int QuickCheck(std::string& reason);
    bool HasLogContent() const;
    bool LoadEntries(std::string& reason, bool& damaged);
    bool Configure(std::string& reason, bool& foreign);
    bool SetAside(std::filesystem::path& asidePath, std::string& reason);
    void Close();

    void WriteEntry(const StoreEntry& entry);
    void WriteDelete(std::string_view key);
    void WriteDeleteAll();
    bool BindEntry(const StoreEntry& entry);
    bool StepOnce(sqlite3_stmt* statement);
    bool Resync();
    void WriteFailed();
    void AfterWrite();
    void Checkpoint(int mode);
    std::string ErrorText() const;
    static int WalHook(void* self, sqlite3* db, const char* name, int pages);

    std::filesystem::path path_;
    SqliteStoreOptions options_;
    MemoryStore mirror_;
    sqlite3* db_ = nullptr;  // null: the session runs in memory only
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::unique_ptr<CheckpointWorker> worker_;
    int walPages_ = 0;         // frames in the write-ahead log after the last commit
    bool walFolded_ = true;    // nothing new in the log since the last checkpoint here
    bool resyncPending_ = false;  // a write failed: the file lags behind the mirror
};

// The factory the app uses: the SQLite store at `path`, which works in every case.
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::filesystem::path& path,
                                               const SqliteStoreOptions& options = {});
