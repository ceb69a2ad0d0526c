#include "editor/anki_collection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "editor/one_line.h"
#include "platform/text.h"

namespace qrv::editor {
namespace {

constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};
// What Anki puts in an older layout beside a collection it writes only in the newest one.
constexpr std::string_view kUpdatePlaceholder = "Please update to the latest Anki version";
constexpr char kFieldSeparator = '\x1f';

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// SQLite's message may quote the file's own schema, line breaks and all: the user gets one short line.
std::string DamagedCollection(sqlite3* db) {
    const std::string reason = OneLine(sqlite3_errmsg(db), 160);
    return "The Anki package's collection is damaged: " + reason + (reason.ends_with("…") ? "" : ".");
}

// Anki's collation for names: case-insensitive. Only its existence matters here, since the tables that
// declare it are read without comparing by it, but no statement may fail for want of it.
int CompareIgnoringAsciiCase(void*, int lengthA, const void* a, int lengthB, const void* b) {
    const auto* left = static_cast<const unsigned char*>(a);
    const auto* right = static_cast<const unsigned char*>(b);
    for (int i = 0; i < lengthA && i < lengthB; ++i) {
        const int difference = std::tolower(left[i]) - std::tolower(right[i]);
        if (difference != 0) return difference;
    }
    return lengthA - lengthB;
}

// A database that runs no code from the file: no triggers, no views, a schema not trusted with functions,
// temporary tables in memory.
bool HardenConnection(sqlite3* db) {
    return sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) == SQLITE_OK &&
           sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) == SQLITE_OK &&
           sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr) == SQLITE_OK &&
           sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr) == SQLITE_OK &&
           sqlite3_exec(db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_collation_v2(db, "unicase", SQLITE_UTF8, nullptr, CompareIgnoringAsciiCase, nullptr) ==
               SQLITE_OK;
}

// The bytes as a read-only database of a private connection; null with the reason when SQLite refuses.
Database OpenInMemory(std::string& bytes, std::string& error) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE, nullptr);
    Database db(raw);
    if (opened != SQLITE_OK || !HardenConnection(db.get())) {
        error = "The Anki package's collection cannot be opened: " + std::string(sqlite3_errmsg(db.get())) + ".";
        return nullptr;
    }
    // Bytes 18 and 19 are the write and read versions: 2 for WAL, which a database in memory cannot use.
    if (bytes[18] == 2) bytes[18] = 1;
    if (bytes[19] == 2) bytes[19] = 1;
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    if (sqlite3_deserialize(db.get(), "main", reinterpret_cast<unsigned char*>(bytes.data()), size, size,
                            SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        error = DamagedCollection(db.get());
        return nullptr;
    }
    return db;
}

Statement Prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    return Statement(statement);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string_view();
}

// Runs a query of two columns, a note type's id and text, handing each row on; false when it fails.
template <typename Row>
bool EachRow(sqlite3* db, std::string_view sql, Row&& row) {
    const Statement statement = Prepare(db, sql);
    if (!statement) return false;
    int stepped;
    while ((stepped = sqlite3_step(statement.get())) == SQLITE_ROW)
        row(sqlite3_column_int64(statement.get(), 0), ColumnText(statement.get(), 1));
    return stepped == SQLITE_DONE;
}

bool HasTable(sqlite3* db, std::string_view name) {
    const Statement statement = Prepare(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?");
    if (!statement) return false;
    sqlite3_bind_text(statement.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    return sqlite3_step(statement.get()) == SQLITE_ROW;
}

using FieldNames = std::map<int64_t, std::vector<std::u16string>>;

// Each note type's field names in order: from schema 18 on in the fields table, before it in the JSON of
// col.models, where a field's order is its "ord" or else its place in the list.
std::optional<FieldNames> ReadFieldNames(sqlite3* db) {
    FieldNames names;
    const auto add = [&](int64_t noteType, std::string_view name) { names[noteType].push_back(FromStore(name)); };
    const bool read =
        HasTable(db, "fields")
            ? EachRow(db, "SELECT ntid, name FROM fields ORDER BY ntid, ord", add)
            : EachRow(db,
                      "SELECT CAST(m.key AS INTEGER), f.value ->> '$.name' FROM json_each((SELECT models FROM col "
                      "LIMIT 1)) AS m, json_each(m.value, '$.flds') AS f "
                      "ORDER BY 1, coalesce(f.value ->> '$.ord', f.key)",
                      add);
    if (!read) return std::nullopt;
    return names;
}

struct StoredNote {
    int64_t noteType;
    std::string fields;
};

struct StoredNotes {
    std::vector<StoredNote> notes;
    size_t placeholders = 0;
};

std::optional<StoredNotes> ReadStoredNotes(sqlite3* db) {
    StoredNotes stored;
    const auto add = [&](int64_t noteType, std::string_view fields) {
        if (fields.starts_with(kUpdatePlaceholder))
            ++stored.placeholders;
        else
            stored.notes.push_back({noteType, std::string(fields)});
    };
    if (!EachRow(db, "SELECT mid, flds FROM notes ORDER BY id", add)) return std::nullopt;
    return stored;
}

// The note type most notes use; of equals, the one whose first note comes first.
int64_t MostUsedNoteType(const std::vector<StoredNote>& notes) {
    std::map<int64_t, std::pair<size_t, size_t>> countAndFirst;
    for (size_t i = 0; i < notes.size(); ++i) {
        auto [entry, added] = countAndFirst.try_emplace(notes[i].noteType, 0, i);
        ++entry->second.first;
    }
    int64_t best = 0;
    std::pair<size_t, size_t> bestSeen{0, 0};
    for (const auto& [noteType, seen] : countAndFirst) {
        if (seen.first > bestSeen.first || (seen.first == bestSeen.first && seen.second < bestSeen.second)) {
            best = noteType;
            bestSeen = seen;
        }
    }
    return best;
}

std::vector<std::u16string> SplitFields(std::string_view stored) {
    std::vector<std::u16string> fields;
    for (;;) {
        const size_t end = stored.find(kFieldSeparator);
        fields.push_back(FromStore(stored.substr(0, end)));
        if (end == std::string_view::npos) return fields;
        stored.remove_prefix(end + 1);
    }
}

// A note type the collection does not describe has its fields numbered.
std::vector<std::u16string> NumberedFields(size_t count) {
    std::vector<std::u16string> names;
    for (size_t i = 1; i <= count; ++i) names.push_back(IntToText(static_cast<long long>(i)));
    return names;
}

AnkiNotes SortByNoteType(const std::vector<StoredNote>& stored, FieldNames& names) {
    AnkiNotes result;
    const int64_t chosen = MostUsedNoteType(stored);
    size_t widest = 0;
    for (const StoredNote& note : stored) {
        if (note.noteType != chosen) {
            ++result.otherTypeNotes;
            continue;
        }
        result.notes.push_back(SplitFields(note.fields));
        widest = std::max(widest, result.notes.back().size());
    }
    const auto known = names.find(chosen);
    result.fieldNames = known != names.end() ? std::move(known->second) : NumberedFields(widest);
    return result;
}

}  // namespace

AnkiNotes ReadAnkiCollection(std::string& database) {
    AnkiNotes result;
    if (!std::string_view(database).starts_with(kSqliteHeader) || database.size() < 100) {
        result.error = "The Anki package's collection is damaged: it is not an SQLite database.";
        return result;
    }
    const Database db = OpenInMemory(database, result.error);
    if (!db) return result;
    auto names = ReadFieldNames(db.get());
    auto stored = names ? ReadStoredNotes(db.get()) : std::nullopt;
    if (!stored) {
        result.error = DamagedCollection(db.get());
        return result;
    }
    if (stored->notes.empty() && stored->placeholders > 0) {
        result.error = "The Anki package holds only Anki's note asking for a newer version; its collection is missing.";
        return result;
    }
    return SortByNoteType(stored->notes, *names);
}

}  // namespace qrv::editor
