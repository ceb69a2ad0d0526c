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

#include "editor/anki_text.h"
#include "editor/cell_text.h"
#include "editor/delimited.h"
#include "editor/html_text.h"
#include "editor/one_line.h"
#include "platform/text.h"

namespace qrv::editor {
namespace {

constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};
// What Anki puts in an older layout beside a collection it writes only in the newest one.
constexpr std::string_view kUpdatePlaceholder = "Please update to the latest Anki version";
constexpr char kFieldSeparator = '\x1f';
// What SQLite may allocate while a collection is read: its page cache and the JSON of col.models, never the
// collection itself, which stays in the caller's bytes.
constexpr sqlite3_int64 kSqliteHeap = sqlite3_int64{256} << 20;

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// SQLite's message may quote the file's own schema, line breaks and all: the user gets one short line.
ReadFailure Failed(sqlite3* db) {
    const int code = sqlite3_errcode(db);
    const bool limit = code == SQLITE_TOOBIG || code == SQLITE_NOMEM;
    return {limit ? ReadProblem::SqliteLimit : ReadProblem::DamagedCollection, OneLine(sqlite3_errmsg(db), 160)};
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
// temporary tables in memory, and no value longer than the file itself.
bool HardenConnection(sqlite3* db, size_t databaseBytes) {
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(std::clamp<size_t>(databaseBytes, 1 << 20, INT32_MAX)));
    sqlite3_limit(db, SQLITE_LIMIT_EXPR_DEPTH, 100);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    return sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) == SQLITE_OK &&
           sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) == SQLITE_OK &&
           sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr) == SQLITE_OK &&
           sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr) == SQLITE_OK &&
           sqlite3_exec(db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_collation_v2(db, "unicase", SQLITE_UTF8, nullptr, CompareIgnoringAsciiCase, nullptr) ==
               SQLITE_OK;
}

// The bytes as a read-only database of a private connection; null with the reason when SQLite refuses.
Database OpenInMemory(std::string& bytes, ReadFailure& failure) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE, nullptr);
    Database db(raw);
    if (opened != SQLITE_OK || !HardenConnection(db.get(), bytes.size())) {
        failure = Failed(db.get());
        return nullptr;
    }
    // Bytes 18 and 19 are the write and read versions: 2 for WAL, which a database in memory cannot use.
    if (bytes[18] == 2) bytes[18] = 1;
    if (bytes[19] == 2) bytes[19] = 1;
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    if (sqlite3_deserialize(db.get(), "main", reinterpret_cast<unsigned char*>(bytes.data()), size, size,
                            SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        failure = Failed(db.get());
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

// Runs a query, handing each row on; false when it fails or the row says stop.
template <typename Row>
bool EachRow(sqlite3* db, std::string_view sql, Row&& row) {
    const Statement statement = Prepare(db, sql);
    if (!statement) return false;
    int stepped;
    while ((stepped = sqlite3_step(statement.get())) == SQLITE_ROW)
        if (!row(statement.get())) return false;
    return stepped == SQLITE_DONE;
}

std::optional<std::string> TableKind(sqlite3* db, std::string_view name) {
    const Statement statement = Prepare(db, "SELECT type, sql FROM sqlite_schema WHERE name = ?");
    if (!statement) return std::nullopt;
    sqlite3_bind_text(statement.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    std::string kind(ColumnText(statement.get(), 0));
    std::string sql(ColumnText(statement.get(), 1).substr(0, 32));
    std::transform(sql.begin(), sql.end(), sql.begin(), [](unsigned char c) { return std::toupper(c); });
    if (kind == "table" && sql.find("VIRTUAL") != std::string::npos) kind = "virtual table";
    return kind;
}

// A table whose every column holds stored values: none computed, no default but a plain value. Reading it
// runs nothing the file declares.
bool IsPlainTable(sqlite3* db, std::string_view name) {
    if (TableKind(db, name) != "table") return false;
    bool plain = true;
    const Statement statement = Prepare(db, "SELECT hidden, coalesce(dflt_value, '') FROM pragma_table_xinfo(?)");
    if (!statement) return false;
    sqlite3_bind_text(statement.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    int stepped;
    while ((stepped = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const std::string_view defaultValue = ColumnText(statement.get(), 1);
        if (sqlite3_column_int(statement.get(), 0) != 0 || defaultValue.find('(') != std::string_view::npos)
            plain = false;
    }
    return plain && stepped == SQLITE_DONE;
}

// A note type's field names in order; from schema 18 on in the fields table, before it in the JSON of
// col.models, where a field's order is its "ord" or else its place in the list.
using FieldNames = std::map<int64_t, std::vector<std::string>>;

std::optional<FieldNames> ReadFieldNames(sqlite3* db, bool schema18) {
    FieldNames names;
    const auto add = [&](sqlite3_stmt* row) {
        names[sqlite3_column_int64(row, 0)].emplace_back(ColumnText(row, 1));
        return true;
    };
    const bool read = schema18 ? EachRow(db, "SELECT ntid, name FROM fields ORDER BY ntid, ord", add)
                               : EachRow(db,
                                         "SELECT CAST(m.key AS INTEGER), f.value ->> '$.name' FROM json_each((SELECT "
                                         "models FROM col LIMIT 1)) AS m, json_each(m.value, '$.flds') AS f "
                                         "ORDER BY 1, coalesce(f.value ->> '$.ord', f.key)",
                                         add);
    if (!read) return std::nullopt;
    return names;
}

struct NoteType {
    int64_t id;
    size_t notes = 0;
    int64_t firstNote = 0;
};

// The note types notes use: most notes first, of equals the one whose first note comes first.
std::optional<std::vector<NoteType>> NoteTypesByUse(sqlite3* db) {
    std::vector<NoteType> types;
    const bool read = EachRow(db, "SELECT mid, count(*), min(id) FROM notes GROUP BY mid", [&](sqlite3_stmt* row) {
        types.push_back({sqlite3_column_int64(row, 0), static_cast<size_t>(sqlite3_column_int64(row, 1)),
                         sqlite3_column_int64(row, 2)});
        return true;
    });
    if (!read) return std::nullopt;
    std::sort(types.begin(), types.end(), [](const NoteType& a, const NoteType& b) {
        return a.notes != b.notes ? a.notes > b.notes : a.firstNote < b.firstNote;
    });
    return types;
}

std::u16string Folded(std::string_view name) {
    std::u16string folded = FromStore(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldCase);
    return folded;
}

// The columns of every note type's fields, one per name; a note type the collection does not describe has
// its fields numbered as its notes show them.
class Columns {
public:
    Columns(SourceTable& table, FieldNames& names) : table_(table), names_(names) {}

    // The column of the kind's field `field`; nullopt past its fields, or past the columns the editor reads.
    std::optional<size_t> Of(uint32_t kind, int64_t noteType, size_t field) {
        std::vector<std::string>& fields = names_[noteType];
        const bool described = described_.try_emplace(noteType, !fields.empty()).first->second;
        if (!described)
            while (fields.size() <= field && fields.size() < kMaxColumns)
                fields.push_back(std::to_string(fields.size() + 1));
        if (field >= fields.size()) return std::nullopt;
        const size_t column = Named(fields[field]);
        if (column >= kMaxColumns) return std::nullopt;
        if (table_.kindColumns.size() <= kind) table_.kindColumns.resize(kind + 1);
        std::vector<bool>& has = table_.kindColumns[kind];
        if (has.size() <= column) has.resize(column + 1);
        has[column] = true;
        return column;
    }

    // Every field of the note type a column, before any note is read, so that the columns of the type most
    // notes use come first.
    void Describe(uint32_t kind, int64_t noteType) {
        for (size_t field = 0; field < names_[noteType].size(); ++field) Of(kind, noteType, field);
    }

private:
    size_t Named(const std::string& name) {
        const auto [found, added] = columnOf_.try_emplace(Folded(name), table_.columns.size());
        if (added && table_.columns.size() < kMaxColumns) table_.columns.push_back({FromStore(name), {}});
        return found->second;
    }

    SourceTable& table_;
    FieldNames& names_;
    std::map<int64_t, bool> described_;
    std::map<std::u16string, size_t> columnOf_;
};

struct FieldCell {
    size_t column;
    std::string text;
    std::vector<std::string> sounds;
};

// A note's fields as text in rising column order.
std::vector<FieldCell> NoteCells(std::string_view stored, uint32_t kind, int64_t noteType, Columns& columns) {
    std::vector<FieldCell> cells;
    for (size_t field = 0;; ++field) {
        const size_t end = stored.find(kFieldSeparator);
        const std::string_view html = stored.substr(0, end);
        const std::optional<size_t> column = columns.Of(kind, noteType, field);
        if (!column) break;
        if (!html.empty()) {
            FieldCell cell{*column, {}, {}};
            cell.text = HtmlToText(html, &cell.sounds);
            cells.push_back(std::move(cell));
        }
        if (end == std::string_view::npos) break;
        stored.remove_prefix(end + 1);
    }
    std::sort(cells.begin(), cells.end(), [](const FieldCell& a, const FieldCell& b) { return a.column < b.column; });
    return cells;
}

// Restores the process's SQLite heap limit when the read ends.
class HeapLimit {
public:
    explicit HeapLimit(sqlite3_int64 bytes) : previous_(sqlite3_hard_heap_limit64(bytes)) {}
    ~HeapLimit() { sqlite3_hard_heap_limit64(previous_); }
    HeapLimit(const HeapLimit&) = delete;
    HeapLimit& operator=(const HeapLimit&) = delete;

private:
    sqlite3_int64 previous_;
};

ReadFailure ReadNotes(sqlite3* db, FieldNames& names, SourceTable& table) {
    const std::optional<std::vector<NoteType>> types = NoteTypesByUse(db);
    if (!types) return Failed(db);
    std::map<int64_t, uint32_t> kindOf;
    Columns columns(table, names);
    for (const NoteType& type : *types) {
        kindOf.emplace(type.id, static_cast<uint32_t>(kindOf.size()));
        columns.Describe(kindOf[type.id], type.id);
    }
    size_t placeholders = 0, number = 0;
    ReadFailure failure;
    const bool read = EachRow(db, "SELECT mid, flds FROM notes ORDER BY id", [&](sqlite3_stmt* row) {
        ++number;
        const std::string_view fields = ColumnText(row, 1);
        if (fields.starts_with(kUpdatePlaceholder)) {
            ++placeholders;
            return true;
        }
        if (FirstLineNotUtf8(fields) != 0) {
            failure = {ReadProblem::InvalidUtf8InNote, {}, number};
            return false;
        }
        const int64_t noteType = sqlite3_column_int64(row, 0);
        const uint32_t kind = kindOf[noteType];
        table.StartRow(kind);
        for (const FieldCell& cell : NoteCells(fields, kind, noteType, columns)) {
            table.AddCell(cell.column, cell.text);
            for (const std::string& sound : cell.sounds) table.AddSound(cell.column, sound);
        }
        return true;
    });
    if (failure) return failure;
    if (!read) return Failed(db);
    if (table.RowCount() == 0 && placeholders > 0) return {ReadProblem::OnlyPlaceholder, {}, 0};
    return {};
}

}  // namespace

SourceTable ReadAnkiCollection(std::string& database) {
    SourceTable table;
    if (!std::string_view(database).starts_with(kSqliteHeader) || database.size() < 100) {
        table.failure.problem = ReadProblem::NotSqlite;
        return table;
    }
    const HeapLimit heap(kSqliteHeap);
    const Database db = OpenInMemory(database, table.failure);
    if (!db) return table;
    const bool schema18 = TableKind(db.get(), "fields").has_value();
    for (const char* read : {"notes", schema18 ? "fields" : "col"})
        if (TableKind(db.get(), read) && !IsPlainTable(db.get(), read)) {
            table.failure.problem = ReadProblem::UnusualNotes;
            return table;
        }
    std::optional<FieldNames> names = ReadFieldNames(db.get(), schema18);
    if (!names) {
        table.failure = Failed(db.get());
        return table;
    }
    if (ReadFailure failure = ReadNotes(db.get(), *names, table)) {
        SourceTable failed;
        failed.failure = std::move(failure);
        return failed;
    }
    table.mapping = FieldMapping(table.columns);
    table.transcriptionOf.assign(table.columns.size(), -1);
    return table;
}

}  // namespace qrv::editor
