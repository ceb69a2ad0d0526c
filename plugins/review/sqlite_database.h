#pragma once
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "review/sqlite_library.h"

namespace qrv::review {

// What SQLite said when a call failed.
class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One prepared statement; finalized when it goes.
class Statement {
public:
    Statement(const SqliteApi& api, sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1.
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, double value);
    Statement& BindBlob(int index, std::string_view bytes);

    bool Step();  // true while a row is ready
    void Run();   // steps to the end, for a statement that returns no rows
    void Reset();

    // Columns count from 0.
    std::string Text(int column) const;
    std::string Blob(int column) const;
    int64_t Int(int column) const;
    double Real(int column) const;
    bool IsNull(int column) const;

private:
    void Check(int result) const;

    const SqliteApi& api_;
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// A connection to one database file, closed when it goes.
class Database {
public:
    // Opens the file, making it when missing. Waits up to busyMs for another connection's lock.
    Database(const SqliteApi& api, const std::filesystem::path& file, int busyMs);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Execute(const char* sql);
    Statement Prepare(std::string_view sql) { return Statement(api_, db_, sql); }

    // A write transaction that takes the lock at once (BEGIN IMMEDIATE), so that it never fails halfway
    // on another connection's write; rolled back unless committed.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        Database& db_;
        bool open_ = true;
    };

private:
    const SqliteApi& api_;
    sqlite3* db_ = nullptr;
};

}  // namespace qrv::review
