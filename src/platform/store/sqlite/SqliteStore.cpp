#include "platform/store/sqlite/SqliteStore.h"

#include "platform/engine/Log.h"
#include "platform/store/sqlite/CheckpointWorker.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// Column `type` of the table; the numbers are part of the file format.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// The one table of the game's store, and its statement as the file's schema keeps it
// (SQLite stores the text as written, less the IF NOT EXISTS).
constexpr const char* kTable = "entries";
constexpr const char* kTableSql = "CREATE TABLE entries("
                                  "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS entries("
                                     "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
// The index SQLite makes for the table's text key.
constexpr const char* kTableKeyIndex = "sqlite_autoindex_entries_1";

std::string Quoted(const std::filesystem::path& path) {
    std::string text = "\"";
    text += path.string();
    text += '"';
    return text;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    return std::filesystem::path(path.string() + suffix);
}

// "file:" URI with every byte but the unreserved ones and '/' percent-encoded, so no
// character of the path can be read as a URI parameter.
std::string FileUri(const std::filesystem::path& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (unreserved || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// Whether the log's index (`-shm`) describes the log (`-wal`) beside it, as SQLite lays
// them out: the index starts with two equal copies of a 48-byte header (set up: byte 12;
// the log's salts: the native words at 32 and 36), the log with a 32-byte header (its
// salts: the big-endian words at 16 and 20). A game killed as it started its log over
// leaves an index of the old log; a read-only connection cannot rebuild it and gives up
// only after some seconds of retrying.
bool IndexDescribesLog(const std::filesystem::path& shm, const std::filesystem::path& wal) {
    const auto head = [](const std::filesystem::path& path, std::size_t n) {
        std::string bytes(n, '\0');
        std::ifstream in(path, std::ios::binary);
        in.read(bytes.data(), static_cast<std::streamsize>(n));
        return in.gcount() == static_cast<std::streamsize>(n) ? bytes : std::string();
    };
    const std::string index = head(shm, 96), log = head(wal, 32);
    if (index.empty() || log.empty()) return false;
    if (index.compare(0, 48, index, 48, 48) != 0 || index[12] == 0) return false;
    for (int i = 0; i < 2; ++i) {
        std::uint32_t indexSalt = 0, logSalt = 0;
        std::memcpy(&indexSalt, index.data() + 32 + 4 * i, 4);
        for (int b = 0; b < 4; ++b) logSalt = (logSalt << 8) | static_cast<unsigned char>(log[16 + 4 * i + b]);
        if (indexSalt != logSalt) return false;
    }
    return true;
}

// The integrity check's findings come one a line; the log gets them on one.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            if (!out.empty() && out.back() != ' ') out += "; ";
        } else {
            out += c;
        }
    }
    return out;
}

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::filesystem::path& path, const SqliteStoreOptions& options) {
    return SqliteStore::Open(path, options);
}

SqliteStore::SqliteStore(std::filesystem::path path, const SqliteStoreOptions& options)
    : path_(std::move(path)), options_(options) {}

SqliteStore::~SqliteStore() {
    // Closing the last connection folds the log in and removes it: that is the quit
    // checkpoint. The worker goes first so that this connection is the last one.
    worker_.reset();
    Close();
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& path, const SqliteStoreOptions& options) {
    assert(options.checkpointPages > 0 && options.hardLimitPages >= options.checkpointPages);
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, options));
    Expected<Found> found = store->TryOpen();
    if (found && found->unfit) {
        Expected<std::filesystem::path> aside = store->SetAside();
        if (aside) {
            Log::Error("Key-value store: " + Quoted(path) + " is " + found->why + "; it is kept as " + Quoted(*aside) +
                       " and a fresh store is started");
            found = store->TryOpen();
            if (found && found->unfit) found = Failure("the fresh store is " + found->why);
        } else {
            found = Failure(found->why + "; it cannot be set aside: " + aside.Why());
        }
    }
    if (!found) {
        Log::Error("Key-value store: cannot use " + Quoted(path) + " (" + found.Why() +
                   "); this session keeps its changes in memory only" +
                   (store->mirror_.Size() ? ", starting from the entries it could read" : ""));
        return store;
    }
    // Counted as one write: the first idle moment folds in whatever log a crash left and
    // starts the log over, so that the commits after it only append.
    store->writes_ = 1;
    store->lastWrite_ = store->Now();
    if (options.backgroundCheckpoint) store->worker_ = CheckpointWorker::Start(path, options.fullSync, store->writes_);
    return store;
}

Expected<std::unique_ptr<SqliteStore>> SqliteStore::OpenReadOnly(const std::filesystem::path& path) {
    if (!Exists(path)) return Failure("there is no store at " + Quoted(path));
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, {}));
    Expected<Found> found = store->ReadWithoutChanging();
    store->Close();
    if (!found) return Failure("cannot read " + Quoted(path) + ": " + found.Why());
    if (found->unfit) return Failure(Quoted(path) + " is " + found->why + "; it is left as it is");
    return store;
}

Expected<SqliteStore::Found> SqliteStore::ReadWithoutChanging() {
    // A connection that writes nothing still leaves files behind: opened on a file that
    // runs a write-ahead log, it creates the log and its index beside it and keeps them.
    // So the file is read as it is where it alone holds the store: no log beside it, or
    // an empty one (a clean quit removes the log).
    if (!HasLogContent()) return ReadFile(FileUri(path_) + "?mode=ro&immutable=1");
    // A log with writes in it (the game runs, or did not quit cleanly) is read through
    // its index, which every connection to the file shares.
    if (Exists(WithSuffix(path_, "-shm")) && IndexDescribesLog(WithSuffix(path_, "-shm"), WithSuffix(path_, "-wal"))) {
        Expected<Found> shared = ReadFile(FileUri(path_) + "?mode=ro&readonly_shm=1");
        // An index that cannot be used read-only all the same: the copy below reads the
        // store instead.
        if (shared || (sqlite3_extended_errcode(db_) & 0xff) != SQLITE_PROTOCOL) return shared;
    }
    // A log without its index (files copied without it), or with an index that is not
    // the log's (see IndexDescribesLog):
    // reading would create or rebuild the index. No connection has the file open (each
    // keeps the index), so a copy of the two is the store as it stands; the copy is read
    // in a private folder and removed.
    std::string pattern = (std::filesystem::temp_directory_path() / "mb_store_read_XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return Failure("no private folder to read the log in: " + std::string(std::strerror(errno)));
    const std::filesystem::path folder = pattern;
    const std::filesystem::path copy = folder / "store";
    std::error_code ec;
    std::filesystem::copy_file(path_, copy, ec);
    if (!ec) std::filesystem::copy_file(WithSuffix(path_, "-wal"), WithSuffix(copy, "-wal"), ec);
    Expected<Found> found = ec ? Expected<Found>(Failure("cannot copy the store to read its log: " + ec.message()))
                               : ReadFile(FileUri(copy) + "?mode=ro");
    Close();
    std::filesystem::remove_all(folder, ec);
    return found;
}

Expected<SqliteStore::Found> SqliteStore::ReadFile(const std::string& uri) {
    Close();
    mirror_.DeleteAll();
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) return Failure(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db_, 1);
    // Closing a connection may fold the log into the file; this one must not.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Expected<Found> found = Examine();
    if (!found || found->unfit || found->empty) return found;
    return LoadEntries();
}

Expected<SqliteStore::Found> SqliteStore::TryOpen() {
    Expected<Found> found = OpenFile();
    if (!found || found->unfit) Close();
    return found;
}

Expected<SqliteStore::Found> SqliteStore::OpenFile() {
    Close();
    mirror_.DeleteAll();
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Failure(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db_, 1);
    // Until the file is known to be the game's, closing this connection leaves it byte
    // for byte as it was (no fold of a stranger's log into it), so that a file set
    // aside is kept exactly as found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    Expected<Found> found = Examine();
    if (!found && sqlite3_db_readonly(db_, "main") == 1 && !HasLogContent()) {
        // A read-only file in a read-only folder: the log index cannot be created, but
        // with no log beside the file (a clean quit removes it) the file alone is the
        // whole store and can be read as it is.
        found = ReadFile(FileUri(path_) + "?mode=ro&immutable=1");
        if (found && !found->unfit) found = Failure("the file is read-only");
        return found;
    }
    // Not damage, yet the file cannot be used here as it is (a folder that cannot be
    // written: neither the log nor its index can be made beside the file). The player's
    // entries are read as they are, and the session goes on from them in memory.
    const auto readAsItIs = [this](const std::string& why) -> Expected<Found> {
        Expected<Found> read = ReadWithoutChanging();
        if (!read) return Failure(why + "; nor can it be read: " + read.Why());
        if (read->unfit) return read;
        return Failure(why);
    };
    if (!found) return readAsItIs(found.Why());
    if (found->unfit) return found;

    if (sqlite3_db_readonly(db_, "main") == 1) {
        // The player's entries are read; they stay untouched on disk.
        if (!found->empty) found = LoadEntries();
        if (found && !found->unfit) found = Failure("the file is read-only");
        return found;
    }
    // Everything from here on is for the game's own file (or a new, empty one).
    if (Expected<> configured = Configure(); !configured) {
        Expected<Found> judged = Judge(configured.Why());
        if (judged || found->empty) return judged;
        return readAsItIs(judged.Why());
    }
    found = LoadEntries();
    if (found && !found->unfit) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return found;
}

Expected<SqliteStore::Found> SqliteStore::Judge(std::string why) const {
    if (db_ && IsDamage(sqlite3_extended_errcode(db_))) return Found{true, "damaged (" + why + ")"};
    return Failure(std::move(why));
}

Expected<SqliteStore::Found> SqliteStore::Examine() {
    // The check reads every page, so garbage bytes and a broken b-tree both show here,
    // before a single entry is trusted.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(check, 0);
            verdict = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) return Judge(ErrorText());
    if (verdict != "ok") return Found{true, "damaged (integrity check: " + OneLine(verdict) + ")"};

    // The game's store holds its table as the game creates it and nothing else but the
    // table's key index; a file with no schema at all is a new one. Anything else was
    // written by another program, or by hand.
    sqlite3_stmt* schema = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT type, name, sql FROM sqlite_schema ORDER BY rowid", -1, &schema, nullptr);
    std::string stranger;
    bool hasTable = false;
    while (rc == SQLITE_OK && stranger.empty()) {
        rc = sqlite3_step(schema);
        if (rc != SQLITE_ROW) break;
        rc = SQLITE_OK;
        auto column = [schema](int i) {
            const unsigned char* text = sqlite3_column_text(schema, i);
            return std::string(text ? reinterpret_cast<const char*>(text) : "");
        };
        const std::string type = column(0), name = column(1), sql = column(2);
        if (type == "table" && name == kTable && sql == kTableSql)
            hasTable = true;
        else if (type != "index" || name != kTableKeyIndex || sqlite3_column_type(schema, 2) != SQLITE_NULL)
            stranger = type + " \"" + name + "\"";
    }
    sqlite3_finalize(schema);
    if (rc != SQLITE_DONE && stranger.empty()) return Judge(ErrorText());
    if (!stranger.empty()) return Found{true, "not a store of this game (it holds the " + stranger + ")"};
    Found found;
    found.empty = !hasTable;
    return found;
}

bool SqliteStore::HasLogContent() const {
    std::error_code ec;
    auto size = std::filesystem::file_size(WithSuffix(path_, "-wal"), ec);
    return !ec && size > 0;
}

Expected<> SqliteStore::Configure() {
    // WAL: a commit appends to the log instead of rewriting pages in place and never
    // leaves the file half-written, whatever moment the app is killed at.
    sqlite3_stmt* mode = nullptr;
    std::string journal;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(mode, 0);
        journal = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(mode);
    if (journal != "wal")
        return Failure(journal.empty() ? ErrorText() : "no write-ahead log (journal " + journal + ")");

    // synchronous=NORMAL rather than FULL. Measured with bench_store (a 1.2 KB record,
    // 10,000 commits): NORMAL 17-35 us median; FULL 180-280 us median and 1-15 ms worst,
    // with up to a hundred commits over 2 ms, because every commit waits for fsync on the
    // game's thread. Under a write-ahead log NORMAL never corrupts the file: a killed or
    // crashed app keeps every committed write, and only a power loss can roll the store
    // back, to the last fold at worst. The log is folded in at every idle moment and on
    // pause, so that window stays small and is closed whenever the app goes to the
    // background.
    std::string pragmas = options_.fullSync ? "PRAGMA synchronous=FULL;" : "PRAGMA synchronous=NORMAL;";
    // The automatic checkpoint would run inside a commit on the game's thread; folds
    // happen at idle moments instead (registering a hook switches the automatic one off).
    pragmas += "PRAGMA wal_autocheckpoint=0;";
    // No journal_size_limit: trimming the log file happens inside the commit that
    // restarts the log and cost that call 5-8 ms in bench_store. The log is bounded by
    // page count instead (checkpointPages, hardLimitPages); a fold at an idle moment
    // starts the log over at the top of the file, and Flush() truncates it to nothing.
    pragmas += kCreateTable;
    if (sqlite3_exec(db_, pragmas.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return Failure(ErrorText());
    // Keys and values reach SQL only as bound parameters of these statements.
    const char* upsert = "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    const unsigned flags = SQLITE_PREPARE_PERSISTENT;
    int rc = sqlite3_prepare_v3(db_, upsert, -1, flags, &upsert_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db_, "DELETE FROM entries WHERE key = ?1", -1, flags, &delete_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, "DELETE FROM entries", -1, flags, &deleteAll_, nullptr);
    // The groups' ends, prepared once: a move's commit parses no SQL.
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, "SAVEPOINT grp", -1, flags, &savepoint_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, "RELEASE grp", -1, flags, &release_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, "ROLLBACK TO grp", -1, flags, &rollbackTo_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, "ROLLBACK", -1, flags, &rollback_, nullptr);
    if (rc != SQLITE_OK) return Failure(ErrorText());
    sqlite3_wal_hook(db_, &SqliteStore::WalHook, this);
    sqlite3_busy_handler(db_, &SqliteStore::BusyWait, this);
    return {};
}

Expected<SqliteStore::Found> SqliteStore::LoadEntries() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM entries", -1, &select, nullptr);
    if (rc != SQLITE_OK) return Judge(ErrorText());
    int skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        StoreEntry entry;
        const void* key = sqlite3_column_blob(select, 0);
        entry.key.assign(static_cast<const char*>(key ? key : ""),
                         static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        int type = sqlite3_column_int(select, 1);
        int storage = sqlite3_column_type(select, 2);
        if (type == kTypeInt && storage == SQLITE_INTEGER) {
            sqlite3_int64 value = sqlite3_column_int64(select, 2);
            if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
                ++skipped;
                continue;
            }
            entry.type = StoreType::Int;
            entry.intValue = static_cast<std::int32_t>(value);
        } else if (type == kTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_NULL)) {
            // SQLite keeps a NaN as NULL.
            entry.type = StoreType::Float;
            entry.floatValue = storage == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                      : static_cast<float>(sqlite3_column_double(select, 2));
        } else if (type == kTypeString && storage == SQLITE_TEXT) {
            entry.type = StoreType::String;
            const unsigned char* text = sqlite3_column_text(select, 2);
            entry.stringValue.assign(reinterpret_cast<const char*>(text ? text : nullptr),
                                     static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
        } else {
            ++skipped;
            continue;
        }
        mirror_.Put(std::move(entry));
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return Judge(ErrorText());
    if (skipped) {
        Log::Warning("Key-value store: " + std::to_string(skipped) + " entr" + (skipped == 1 ? "y" : "ies") + " of " +
                     Quoted(path_) + " have no readable value and are ignored");
    }
    return Found{};
}

Expected<std::filesystem::path> SqliteStore::SetAside() {
    std::filesystem::path asidePath;
    for (int n = 1;; ++n) {
        asidePath = WithSuffix(path_, ".damaged-" + std::to_string(n));
        if (!Exists(asidePath) && !Exists(WithSuffix(asidePath, "-wal")) && !Exists(WithSuffix(asidePath, "-shm")))
            break;
    }
    std::error_code ec;
    std::filesystem::rename(path_, asidePath, ec);
    if (ec) return Failure(ec.message());
    // The log and its index travel with the file they belong to, so the set-aside copy
    // stays openable as it was and the fresh store does not pick up a stranger's log.
    for (const char* side : {"-wal", "-shm"}) {
        if (Exists(WithSuffix(path_, side)))
            std::filesystem::rename(WithSuffix(path_, side), WithSuffix(asidePath, side), ec);
    }
    return asidePath;
}

void SqliteStore::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(deleteAll_);
    for (sqlite3_stmt* statement : {savepoint_, release_, rollbackTo_, rollback_}) sqlite3_finalize(statement);
    upsert_ = delete_ = deleteAll_ = nullptr;
    savepoint_ = release_ = rollbackTo_ = rollback_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

std::string SqliteStore::ErrorText() const { return db_ ? sqlite3_errmsg(db_) : "no connection"; }

// --- reads come from the mirror -------------------------------------------------------

std::int32_t SqliteStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return mirror_.GetInt(key, defaultValue);
}

float SqliteStore::GetFloat(std::string_view key, float defaultValue) const {
    return mirror_.GetFloat(key, defaultValue);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return mirror_.GetString(key, defaultValue);
}

bool SqliteStore::HasKey(std::string_view key) const { return mirror_.HasKey(key); }

std::vector<StoreEntry> SqliteStore::Entries() const { return mirror_.Entries(); }

bool SqliteStore::IsPersistent() const { return db_ && !resyncPending_; }

// --- writes: the mirror first, then the file -------------------------------------------

void SqliteStore::SetInt(std::string_view key, std::int32_t value) {
    mirror_.SetInt(key, value);
    WriteEntry(*mirror_.Find(key));
}

void SqliteStore::SetFloat(std::string_view key, float value) {
    mirror_.SetFloat(key, value);
    WriteEntry(*mirror_.Find(key));
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    mirror_.SetString(key, value);
    WriteEntry(*mirror_.Find(key));
}

void SqliteStore::DeleteKey(std::string_view key) {
    mirror_.DeleteKey(key);
    WriteDelete(key);
}

void SqliteStore::DeleteAll() {
    mirror_.DeleteAll();
    WriteDeleteAll();
}

bool SqliteStore::BindEntry(const StoreEntry& entry) {
    int rc = sqlite3_bind_text(upsert_, 1, entry.key.data(), static_cast<int>(entry.key.size()), SQLITE_STATIC);
    switch (entry.type) {
        case StoreType::Int:
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kTypeInt);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 3, entry.intValue);
            break;
        case StoreType::Float:
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kTypeFloat);
            if (rc == SQLITE_OK) rc = sqlite3_bind_double(upsert_, 3, entry.floatValue);
            break;
        case StoreType::String:
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kTypeString);
            if (rc == SQLITE_OK)
                rc = sqlite3_bind_text(upsert_, 3, entry.stringValue.data(), static_cast<int>(entry.stringValue.size()),
                                       SQLITE_STATIC);
            break;
    }
    return rc == SQLITE_OK;
}

bool SqliteStore::StepOnce(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    // The bound texts belong to the caller; drop them before they go away.
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

void SqliteStore::WriteEntry(const StoreEntry& entry) {
    if (!db_) return;
    if (groupDepth_ > 0) {
        if (FileTakesGroupWrites()) groupFileFailed_ = !(BindEntry(entry) && StepOnce(upsert_));
        return;
    }
    if (resyncPending_) {
        Resync();  // writes the mirror whole, this entry included
    } else if (!BindEntry(entry) || !StepOnce(upsert_)) {
        WriteFailed();
    }
    AfterWrite();
}

void SqliteStore::WriteDelete(std::string_view key) {
    if (!db_) return;
    if (groupDepth_ > 0) {
        if (FileTakesGroupWrites())
            groupFileFailed_ =
                sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) != SQLITE_OK ||
                !StepOnce(delete_);
        return;
    }
    if (resyncPending_) {
        Resync();
    } else if (sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) != SQLITE_OK ||
               !StepOnce(delete_)) {
        WriteFailed();
    }
    AfterWrite();
}

void SqliteStore::WriteDeleteAll() {
    if (!db_) return;
    if (groupDepth_ > 0) {
        if (FileTakesGroupWrites()) groupFileFailed_ = !StepOnce(deleteAll_);
        return;
    }
    if (resyncPending_) {
        Resync();
    } else if (!StepOnce(deleteAll_)) {
        WriteFailed();
    }
    AfterWrite();
}

// --- groups: one transaction, committed as the outer group ends ------------------------

bool SqliteStore::FileTakesGroupWrites() {
    groupWrote_ = true;
    // A file that failed before gets the whole mirror at the group's end (Resync).
    return groupOnFile_ && !groupFileFailed_;
}

void SqliteStore::BeginGroup() {
    mirror_.BeginGroup();
    if (groupDepth_++ == 0) {
        groupWrote_ = groupFileFailed_ = flushAfterGroup_ = false;
        groupOnFile_ = db_ && !resyncPending_;
        if (groupOnFile_) groupFileFailed_ = !StepOnce(savepoint_);
    } else if (groupOnFile_ && !groupFileFailed_) {
        groupFileFailed_ = !StepOnce(savepoint_);
    }
}

Expected<> SqliteStore::EndGroup(Expected<> done) {
    assert(groupDepth_ > 0);
    if (groupDepth_ <= 0) return done;
    done = mirror_.EndGroup(std::move(done));  // a failed group is undone in the mirror here
    const bool outer = --groupDepth_ == 0;
    if (groupOnFile_ && !groupFileFailed_) {
        if (outer)
            groupFileFailed_ = !StepOnce(done ? release_ : rollback_);
        else
            groupFileFailed_ = !(done ? StepOnce(release_) : StepOnce(rollbackTo_) && StepOnce(release_));
    }
    // Only a failure spells its reason out: a move's commit builds no text.
    const auto failure = [this] {
        return Failure("the store's file did not take the writes (" + ErrorText() +
                       "); they are kept for this session and written again with the next write");
    };
    if (!outer) return !done || !groupFileFailed_ ? done : Expected<>(failure());
    groupOnFile_ = false;
    if (!db_) return done;
    Expected<> result = std::move(done);
    if (groupFileFailed_) {
        // Whatever the failed step left open goes; the file keeps its state before the group.
        Failure why = failure();  // before the rollback clears the connection's error
        WriteFailed();
        if (result) result = std::move(why);
    } else if (resyncPending_ && groupWrote_ && result) {
        if (!Resync()) result = failure();
    }
    if (groupWrote_ && (result || groupFileFailed_)) AfterWrite();
    if (flushAfterGroup_) Flush();
    return result;
}

void SqliteStore::WriteFailed() {
    // A failed statement may leave a transaction open; the file keeps its last good state.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!resyncPending_) {
        // Logged once per outage: the game writes after every move.
        Log::Error("Key-value store: writing " + Quoted(path_) + " failed (" + ErrorText() +
                   "); the changes are kept in memory and written again once the file "
                   "accepts them");
    }
    resyncPending_ = true;
}

bool SqliteStore::Resync() {
    // After an outage the file may lag behind by any number of writes and deletes:
    // rewrite it from the mirror in one transaction, which either lands whole or not at all.
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && StepOnce(deleteAll_);
    for (const StoreEntry& entry : mirror_.Entries()) {
        if (!ok) break;
        ok = BindEntry(entry) && StepOnce(upsert_);
    }
    ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    resyncPending_ = false;
    Log::Info("Key-value store: " + Quoted(path_) + " accepts writes again; it is up to date");
    return true;
}

int SqliteStore::WalHook(void* self, sqlite3*, const char*, int pages) {
    static_cast<SqliteStore*>(self)->walPages_ = pages;
    return SQLITE_OK;
}

int SqliteStore::BusyWait(void*, int attempt) {
    // Another connection holds the writer's lock for a moment: the worker starting the log
    // over at an idle moment (one small commit), or a maintainer tool. Short naps keep a
    // collision to a fraction of a millisecond; after about two seconds the write gives
    // up and takes the failure path (logged, kept in memory, written again later).
    constexpr int kShortNaps = 40;
    if (attempt >= kShortNaps + 2000) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(attempt < kShortNaps ? 50 : 1000));
    return 1;
}

// Why a write used to stall, measured with a timing shim under this store and the
// scheduler's trace (10,000 commits of a 1.2 KB record, one per millisecond, the worker
// folding the log at 1000 pages while the game wrote on), and what each finding changed:
//  - The commit after a fold restarts the log, and SQLite syncs the new log header inside
//    that commit: 0.2-0.4 ms on a quiet disk, 2-3.5 ms when the disk is busy, on every
//    restart. Neither a RESTART nor a TRUNCATE checkpoint moves that sync (both leave the
//    header for the next writer to write), so a fold ends with a commit of its own that
//    changes nothing (CheckpointWorker::Fold) and the game's next write only appends.
//  - A checkpoint syncs the log and then the main file. Made in the writing call (as
//    SQLite's automatic one does, or at hardLimitPages) those syncs cost 10-15 ms, up to
//    55 ms on a busy disk. Made by the worker while the game wrote on, most commits went
//    on untouched, but one in a few thousand still lost 1-7 ms: the worker's first wake
//    took the game thread's CPU and left the game thread waiting, runnable (the worker now
//    runs as a batch thread, which never preempts its waker); and a log append took 1.4-4
//    ms while the worker synced the same file, with no CPU sample and no switch of the
//    game thread in the trace: a wait below this process, on the disk's path.
//    With no checkpoint at all, 10,000 such commits stayed under 0.55 ms.
// So while the game runs, nothing folds: the log just grows (a page per 1.2 KB write),
// and the fold waits for a moment that costs no frame: OnIdle() with no write for
// idleAfterWrite, and Flush() on pause and quit. Only a log past checkpointPages
// (about 32 MB, a long session with no idle moment and no pause) is folded while the game
// writes, where the second finding still applies, and only one past hardLimitPages in
// the writing call.
void SqliteStore::AfterWrite() {
    lastWrite_ = Now();
    writes_.store(writes_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    if (walPages_ >= options_.hardLimitPages) {
        // The last bound, for a log the worker could not keep short: folds made while the
        // game writes back to back never end with every frame copied, so the log never
        // restarts. Here the writer waits for the worker's fold to end and folds the rest
        // itself; the commit is a stall, once per hardLimitPages.
        if (worker_) worker_->WaitIdle();
        FoldHere(false);
    } else if (walPages_ >= options_.checkpointPages && worker_) {
        // Asked again after every write while the log is this long: a request made during
        // a fold is served right after it, so the worker ends up with the last write too.
        requested_ = writes_.load(std::memory_order_relaxed);
        worker_->Request(requested_);
    }
}

std::uint64_t SqliteStore::FoldedThrough() const {
    return worker_ ? std::max(foldedHere_, worker_->FoldedThrough()) : foldedHere_;
}

void SqliteStore::FoldHere(bool trim) {
    const std::uint64_t generation = writes_.load(std::memory_order_relaxed);
    int rc = SQLITE_OK;
    if (CheckpointWorker::Fold(db_, writes_, generation, trim, rc)) {
        foldedHere_ = generation;
    } else if (worker_ && (rc & 0xff) == SQLITE_BUSY) {
        // The worker is folding at this moment; it goes on with these writes right after.
        requested_ = generation;
        worker_->Request(generation);
    }
}

std::chrono::steady_clock::time_point SqliteStore::Now() const {
    return options_.clock ? options_.clock() : std::chrono::steady_clock::now();
}

void SqliteStore::Flush() {
    if (!db_) return;
    if (groupDepth_ > 0) {
        flushAfterGroup_ = true;
        return;
    }
    if (resyncPending_) Resync();
    if (FoldedThrough() != writes_.load(std::memory_order_relaxed)) FoldHere(true);
}

void SqliteStore::OnIdle() {
    // Called every frame of a quiet spell: with nothing new since the last fold (or since
    // the one asked for), this is all it costs.
    const std::uint64_t writes = writes_.load(std::memory_order_relaxed);
    if (requested_ == writes || foldedHere_ == writes) return;
    if (groupDepth_ > 0) return;
    if (!db_ || resyncPending_) return;  // an outage is caught up by the next write
    if (Now() - lastWrite_ < options_.idleAfterWrite) return;
    requested_ = writes;  // one try per generation: a fold that failed waits for the next write
    if (worker_)
        worker_->Request(writes);
    else
        FoldHere(false);  // an idle moment costs no frame
}

void SqliteStore::WaitForBackgroundCheckpoint() {
    if (worker_) worker_->WaitIdle();
}

int SqliteStore::BackgroundCheckpointRuns() const { return worker_ ? worker_->Runs() : 0; }
