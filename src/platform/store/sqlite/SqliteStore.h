// The store kept in one SQLite file in the data folder. Every write is committed before the
// call returns (a group's writes together, before the group returns); the entries are mirrored in memory, so reads never touch the file and a
// file that stops accepting writes costs the player nothing for the rest of the session.
#pragma once

#include "platform/engine/Expected.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/memory/MemoryStore.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;
class CheckpointWorker;

struct SqliteStoreOptions {
    // synchronous=FULL (fsync on every commit) instead of NORMAL; see SqliteStore.cpp for
    // why NORMAL is the game's choice. Kept selectable for the benchmark.
    bool fullSync = false;
    // The log is folded into the main file at moments that cost no frame: Flush() and
    // OnIdle(). For a player who never pauses nor idles, past this many pages in the log
    // (about 32 MB) the worker thread folds it in anyway, on its own connection, while the
    // game writes on.
    int checkpointPages = 8192;
    // Past this many the writing call folds it in itself, after the worker's fold in
    // progress if any: a stall, but the log stays bounded even when the worker cannot
    // keep up or could not start.
    int hardLimitPages = 16384;
    bool backgroundCheckpoint = true;
    // OnIdle() folds the log in only once nothing has been written for this long.
    std::chrono::milliseconds idleAfterWrite{1000};
    // The time source for idleAfterWrite (tests step their own); null: the steady clock.
    std::function<std::chrono::steady_clock::time_point()> clock;
};

class SqliteStore final : public KeyValueStore {
public:
    // Always yields a working store. Problems with the file are logged and leave the store
    // in memory for the session (IsPersistent() false). A file that is damaged, or that
    // is not a store of this game, is set aside under "<path>.damaged-N" (never deleted,
    // byte for byte as found, with its "-wal" and "-shm" if any) and a fresh one is
    // created in its place. The game's own file is one whose schema holds the table
    // "entries" exactly as this store creates it, and nothing else but that table's key
    // index; a file with no schema at all (a new, empty one) is taken as a new store.
    // Anything else (another program's database, a table of another shape) is not ours.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& path, const SqliteStoreOptions& options = {});
    // For tools that only look: the entries of the file at `path`, read without changing
    // a byte of it or creating any file beside it (no log switch, no table, nothing set
    // aside, no fold of its log). The writes of a log beside the file are read too. A
    // missing, damaged or foreign file is a Failure saying which. The store yielded keeps
    // no connection to the file: IsPersistent() is false, and writes stay in memory.
    static Expected<std::unique_ptr<SqliteStore>> OpenReadOnly(const std::filesystem::path& path);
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
    // Folds the write-ahead log into the main file and trims the log file, on the calling
    // thread; when the worker is folding at that very moment it folds these writes too,
    // right after, and the trimming waits for the next Flush().
    void Flush() override;
    // Hands the fold to the worker once nothing was written for idleAfterWrite; two
    // comparisons when nothing was written since the last fold.
    void OnIdle() override;
    bool IsPersistent() const override;
    // A group is one transaction on the file (nested ones are savepoints in it), committed
    // as the outer group ends; its writes go to the mirror at once, as single writes do.
    void BeginGroup() override;
    Expected<> EndGroup(Expected<> done) override;

    // Blocks until the background checkpoint has served every request. For tests and
    // tools; the game never calls it.
    void WaitForBackgroundCheckpoint();
    // Folds the worker has run so far. For tests.
    int BackgroundCheckpointRuns() const;

private:
    // What a step found in a file it could read (a Failure when it could not): fit for
    // use, or `unfit` (damaged, or not a store of this game) and `why`, a phrase that
    // follows "the file is". `empty`: a sound file with no schema at all.
    struct Found {
        bool unfit = false;
        std::string why;
        bool empty = false;
    };

    SqliteStore(std::filesystem::path path, const SqliteStoreOptions& options);
    Expected<Found> TryOpen();  // closes the connection again unless the file is fit
    Expected<Found> OpenFile();
    Expected<Found> ReadWithoutChanging();
    Expected<Found> ReadFile(const std::string& uri);
    Expected<Found> Examine();
    Expected<Found> Judge(std::string why) const;
    bool HasLogContent() const;
    Expected<Found> LoadEntries();
    Expected<> Configure();
    Expected<std::filesystem::path> SetAside();
    void Close();

    // Inside a group: whether the file takes its writes still (steps them, no commit).
    bool FileTakesGroupWrites();
    void WriteEntry(const StoreEntry& entry);
    void WriteDelete(std::string_view key);
    void WriteDeleteAll();
    bool BindEntry(const StoreEntry& entry);
    bool StepOnce(sqlite3_stmt* statement);
    bool Resync();
    void WriteFailed();
    void AfterWrite();
    std::uint64_t FoldedThrough() const;
    void FoldHere(bool trim);
    std::chrono::steady_clock::time_point Now() const;
    static int BusyWait(void* self, int attempt);
    std::string ErrorText() const;
    static int WalHook(void* self, sqlite3* db, const char* name, int pages);

    std::filesystem::path path_;
    SqliteStoreOptions options_;
    MemoryStore mirror_;
    sqlite3* db_ = nullptr;  // null: the session runs in memory only
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* savepoint_ = nullptr;   // a group begins (the outer one: the transaction)
    sqlite3_stmt* release_ = nullptr;     // a group ends (the outer one: the commit)
    sqlite3_stmt* rollbackTo_ = nullptr;  // an inner group is undone
    sqlite3_stmt* rollback_ = nullptr;    // the outer group is undone
    int groupDepth_ = 0;                  // groups open now
    bool groupOnFile_ = false;            // the open groups hold a transaction on the file
    bool groupFileFailed_ = false;        // a step of it failed: the file gets none of it
    bool groupWrote_ = false;             // the open groups wrote something
    bool flushAfterGroup_ = false;        // Flush() was called inside the group
    // Committed changes so far: the worker compares it with the generation it was asked
    // to fold to see the game writing again.
    std::atomic<std::uint64_t> writes_{0};
    std::uint64_t foldedHere_ = 0;  // the last generation folded on this connection
    std::uint64_t requested_ = 0;   // the last generation handed to the worker
    std::chrono::steady_clock::time_point lastWrite_{};
    int walPages_ = 0;                          // frames in the write-ahead log after the last commit
    bool resyncPending_ = false;                // a write failed: the file lags behind the mirror
    std::unique_ptr<CheckpointWorker> worker_;  // last: stopped before the rest goes
};

// The factory the app uses: the SQLite store at `path`, which works in every case.
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::filesystem::path& path,
                                               const SqliteStoreOptions& options = {});
