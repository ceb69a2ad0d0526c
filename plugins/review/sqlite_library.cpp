/*
 * Load the SQLite shared library with dlopen at first need and fill a SqliteApi with its entry
 * points via dlsym. Successful loads are kept per library name in a function-static map, whose
 * elements never move, so the pointer handed out stays valid for the process and the library is
 * never closed. A failed load is not stored, so a later call tries again.
 */
#include "review/sqlite_library.h"

#include <dlfcn.h>

#include <map>
#include <optional>

namespace qrv::review {

namespace {

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    // dlsym yields a void pointer, cast here to the member's exact function-pointer type.
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

bool FindAll(void* library, SqliteApi& api) {
    // The chain stops at the first missing entry point; the partly filled api is then discarded by
    // the caller.
    return Find(library, "sqlite3_open_v2", api.open_v2) && Find(library, "sqlite3_close_v2", api.close_v2) &&
           Find(library, "sqlite3_busy_timeout", api.busy_timeout) && Find(library, "sqlite3_exec", api.exec) &&
           Find(library, "sqlite3_prepare_v2", api.prepare_v2) && Find(library, "sqlite3_finalize", api.finalize) &&
           Find(library, "sqlite3_reset", api.reset) && Find(library, "sqlite3_step", api.step) &&
           Find(library, "sqlite3_bind_text", api.bind_text) && Find(library, "sqlite3_bind_blob", api.bind_blob) &&
           Find(library, "sqlite3_bind_int64", api.bind_int64) &&
           Find(library, "sqlite3_bind_double", api.bind_double) &&
           Find(library, "sqlite3_column_text", api.column_text) &&
           Find(library, "sqlite3_column_blob", api.column_blob) &&
           Find(library, "sqlite3_column_bytes", api.column_bytes) &&
           Find(library, "sqlite3_column_int64", api.column_int64) &&
           Find(library, "sqlite3_column_double", api.column_double) &&
           Find(library, "sqlite3_column_type", api.column_type) && Find(library, "sqlite3_errmsg", api.errmsg) &&
           Find(library, "sqlite3_errstr", api.errstr);
}

std::optional<SqliteApi> Open(const char* name, std::string& reason) {
    // RTLD_NOW resolves every symbol at load, so a broken library fails here rather than at a
    // later call; RTLD_LOCAL keeps its symbols from resolving other libraries' references.
    void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = ::dlerror();
        // dlerror can return null, so the library name serves as the reason.
        reason = error ? error : name;
        return std::nullopt;
    }
    SqliteApi api;
    if (!FindAll(library, api)) {
        reason = std::string(name) + " lacks an entry point the review needs";
        ::dlclose(library);
        return std::nullopt;
    }
    // On success the handle stays open, since the function pointers point into the library.
    return api;
}

}  // namespace

// Only the user-interface thread calls it.
const SqliteApi* LoadSqlite(std::string& reason, const char* library) {
    static std::map<std::string, SqliteApi> loaded;
    // A later call for the same name, after success, returns the stored entry without loading
    // again.
    if (const auto found = loaded.find(library); found != loaded.end()) return &found->second;
    const std::optional<SqliteApi> api = Open(library, reason);
    return api ? &loaded.emplace(library, *api).first->second : nullptr;
}

}  // namespace qrv::review
