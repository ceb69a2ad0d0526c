#pragma once
// Shared by the spaced review's tests: its database read back.
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "review/sqlite_database.h"
#include "support/scoped_environment.h"

namespace qrv::test {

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
