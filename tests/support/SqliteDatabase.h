// SQLite files made directly, as another program (or a person with a SQLite shell) would
// make them, for the tests of what the store and its tools do with files not their own.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

// A database made as another program (or a person with a SQLite shell) would make it,
// from `sql`, then closed. `pendingLog`: in write-ahead-log mode and closed without
// folding the log in, so that "-wal" (and "-shm") beside it hold the last writes.
inline void MakeDatabase(const std::filesystem::path& path, const std::string& sql, bool pendingLog = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    if (pendingLog) {
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The game's table as the store makes it.
inline const std::string kGamesTable =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);";
