#pragma once
#include <sqlite3.h>  // declarations only: the library is loaded at its first use

#include <string>

namespace qrv::review {

// The entry points of SQLite the review uses, found in the library loaded at run time, so that a
// switched-off plug-in costs nothing at start-up.
struct SqliteApi {
    decltype(&sqlite3_open_v2) open_v2 = nullptr;
    decltype(&sqlite3_close_v2) close_v2 = nullptr;
    decltype(&sqlite3_busy_timeout) busy_timeout = nullptr;
    decltype(&sqlite3_exec) exec = nullptr;
    decltype(&sqlite3_prepare_v2) prepare_v2 = nullptr;
    decltype(&sqlite3_finalize) finalize = nullptr;
    decltype(&sqlite3_reset) reset = nullptr;
    decltype(&sqlite3_step) step = nullptr;
    decltype(&sqlite3_bind_text) bind_text = nullptr;
    decltype(&sqlite3_bind_blob) bind_blob = nullptr;
    decltype(&sqlite3_bind_int64) bind_int64 = nullptr;
    decltype(&sqlite3_bind_double) bind_double = nullptr;
    decltype(&sqlite3_column_text) column_text = nullptr;
    decltype(&sqlite3_column_blob) column_blob = nullptr;
    decltype(&sqlite3_column_bytes) column_bytes = nullptr;
    decltype(&sqlite3_column_int64) column_int64 = nullptr;
    decltype(&sqlite3_column_double) column_double = nullptr;
    decltype(&sqlite3_column_type) column_type = nullptr;
    decltype(&sqlite3_errmsg) errmsg = nullptr;
    decltype(&sqlite3_errstr) errstr = nullptr;
};

inline constexpr const char* kSqliteLibrary = "libsqlite3.so.0";

// The library of that name, loaded once for the process and never unloaded; null, with the reason, when it
// cannot be loaded or lacks an entry point. A failure is not kept: a library installed meanwhile is found.
const SqliteApi* LoadSqlite(std::string& reason, const char* library = kSqliteLibrary);

}  // namespace qrv::review
