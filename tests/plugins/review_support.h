#pragma once
// Shared by the spaced review's tests: the environment a test sets, and its database read back.
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "review/sqlite_database.h"

namespace qrv::test {

// Sets an environment variable (QRV_CLOCK, TZ) for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        Set(value);
    }
    ~ScopedEnvironment() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
        tzset();
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const std::string& value) {
        setenv(name_, value.c_str(), 1);
        tzset();
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

inline const review::SqliteApi& Sqlite() {
    std::string reason;
    const review::SqliteApi* api = review::LoadSqlite(reason);
    if (!api) throw std::runtime_error("SQLite cannot be loaded: " + reason);
    return *api;
}

// Every row of a query, its columns as text joined by tabs.
inline std::vector<std::string> Rows(const std::filesystem::path& database, const std::string& sql, int columns) {
    review::Database db(Sqlite(), database, 1000);
    review::Statement query = db.Prepare(sql);
    std::vector<std::string> rows;
    while (query.Step()) {
        std::string row;
        for (int column = 0; column < columns; ++column) row += (column ? "\t" : "") + query.Text(column);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace qrv::test
