/*
 * Builds Anki collection databases and package pieces in memory for tests. Builder wraps an
 * in-memory SQLite database: it runs statements, inserts rows and returns the database file image
 * through sqlite3_serialize. LegacyCollection and Schema18Collection both create the legacy
 * tables, write the single col row and add the notes. Schema 18 also fills the notetypes and
 * fields tables and leaves col.models empty. The resulting bytes can be compressed with Zstd or
 * ZstdStream, packed with Zip, and have the first entry's declared size rewritten by
 * WithDeclaredSize.
 */
#include "support/anki_writer.h"

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <cctype>
#include <cstring>
#include <stdexcept>
#include <variant>

namespace qrv::test {
namespace {

// The col, notes and cards tables that both collection layouts create and that AddCol and AddNotes
// fill.
constexpr const char* kLegacySchema = R"(
CREATE TABLE col (id integer PRIMARY KEY, crt integer NOT NULL, mod integer NOT NULL, scm integer NOT NULL,
  ver integer NOT NULL, dty integer NOT NULL, usn integer NOT NULL, ls integer NOT NULL, conf text NOT NULL,
  models text NOT NULL, decks text NOT NULL, dconf text NOT NULL, tags text NOT NULL);
CREATE TABLE notes (id integer PRIMARY KEY, guid text NOT NULL, mid integer NOT NULL, mod integer NOT NULL,
  usn integer NOT NULL, tags text NOT NULL, flds text NOT NULL, sfld integer NOT NULL, csum integer NOT NULL,
  flags integer NOT NULL, data text NOT NULL);
CREATE TABLE cards (id integer PRIMARY KEY, nid integer NOT NULL, did integer NOT NULL, ord integer NOT NULL);
CREATE INDEX ix_notes_usn ON notes (usn);
)";

// Schema 18 tables whose name columns use the unicase collation, which Builder registers before
// any statement runs.
constexpr const char* kSchema18 = R"(
CREATE TABLE notetypes (id integer NOT NULL PRIMARY KEY, name text NOT NULL COLLATE unicase,
  mtime_secs integer NOT NULL, usn integer NOT NULL, config blob NOT NULL);
CREATE UNIQUE INDEX idx_notetypes_name ON notetypes (name);
CREATE TABLE fields (ntid integer NOT NULL, ord integer NOT NULL, name text NOT NULL COLLATE unicase,
  config blob NOT NULL, PRIMARY KEY (ntid, ord)) WITHOUT ROWID;
CREATE UNIQUE INDEX idx_fields_name_ntid ON fields (name, ntid);
CREATE TABLE tags (tag text NOT NULL PRIMARY KEY COLLATE unicase, usn integer NOT NULL) WITHOUT ROWID;
)";

// The unicase collation compares bytes one by one after std::tolower. When one name is a prefix of
// the other, the shorter sorts first: "ab" against "ABC" returns 2 - 3 = -1.
int CompareIgnoringCase(void*, int lengthA, const void* a, int lengthB, const void* b) {
    const auto* left = static_cast<const unsigned char*>(a);
    const auto* right = static_cast<const unsigned char*>(b);
    for (int i = 0; i < lengthA && i < lengthB; ++i)
        if (std::tolower(left[i]) != std::tolower(right[i])) return std::tolower(left[i]) - std::tolower(right[i]);
    return lengthA - lengthB;
}

using Value = std::variant<int64_t, std::string>;

class Builder {
public:
    Builder() {
        // ":memory:" gives a database that lives only in this connection; the bytes leave it only
        // through Bytes.
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK) throw std::runtime_error("sqlite3_open");
        // Registered here so the unicase columns of kSchema18 can be created and compared.
        sqlite3_create_collation(db_, "unicase", SQLITE_UTF8, nullptr, CompareIgnoringCase);
    }
    ~Builder() { sqlite3_close(db_); }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    void Exec(const std::string& sql) {
        char* message = nullptr;
        // On failure the SQLite message is freed and rethrown along with the statement text.
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string what = message ? message : "?";
            sqlite3_free(message);
            throw std::runtime_error(what + " in " + sql);
        }
    }

    // Runs sql once, binding its integers and texts in order.
    void Insert(const std::string& sql, const std::vector<Value>& values) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        for (size_t i = 0; i < values.size(); ++i) {
            // SQLite numbers parameters from 1, so values[0] binds ?1.
            const int slot = static_cast<int>(i) + 1;
            if (const auto* number = std::get_if<int64_t>(&values[i]))
                sqlite3_bind_int64(statement, slot, *number);
            else {
                const std::string& text = std::get<std::string>(values[i]);
                // SQLITE_TRANSIENT makes SQLite copy the text, so the value need not outlive the
                // call.
                sqlite3_bind_text(statement, slot, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
        }
        const int stepped = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (stepped != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    }

    void AddNotes(const std::vector<AnkiNote>& notes) {
        // All notes go into one transaction, committed once after the last.
        Exec("BEGIN");
        sqlite3_stmt* statement = nullptr;
        // Each note gets guid "guid" followed by its id (id 7 gives "guid7"), mod and flags 0, usn
        // -1, and sfld as the first 10 characters of the joined fields.
        sqlite3_prepare_v2(
            db_, "INSERT INTO notes VALUES (?1, 'guid' || ?1, ?2, 0, -1, '', ?3, substr(?3, 1, 10), 0, 0, '')", -1,
            &statement, nullptr);
        for (const AnkiNote& note : notes) {
            sqlite3_bind_int64(statement, 1, note.id);
            sqlite3_bind_int64(statement, 2, note.noteType);
            // SQLITE_STATIC is enough because note.fields stays alive until the step that reads it
            // ends.
            sqlite3_bind_text(statement, 3, note.fields.data(), static_cast<int>(note.fields.size()), SQLITE_STATIC);
            if (sqlite3_step(statement) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
            // Reset lets the same prepared statement take the next note's values.
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        Exec("COMMIT");
    }

    std::string Bytes() {
        sqlite3_int64 size = 0;
        // With flags 0, SQLite returns a fresh copy of the database image, which is freed once it
        // is copied into the string.
        unsigned char* data = sqlite3_serialize(db_, "main", &size, 0);
        std::string bytes(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
        sqlite3_free(data);
        return bytes;
    }

private:
    sqlite3* db_ = nullptr;
};

// Only double quotes and backslashes are escaped: a"b becomes "a\"b".
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Worked example: note type 5 "Basic" with fields Front and Back gives
// {"5":{"id":5,"name":"Basic","flds":[{"name":"Front","ord":0,"sticky":false},{"name":"Back","ord":1,"sticky":false}]}},
// and an empty list gives {}.
std::string ModelsJson(const std::vector<AnkiNoteType>& noteTypes) {
    std::string json = "{";
    for (const AnkiNoteType& type : noteTypes) {
        // A size above 1 means a note type is already written, so a comma separates the next one.
        if (json.size() > 1) json += ',';
        const std::string id = std::to_string(type.id);
        json += Quoted(id) + ":{\"id\":" + id + ",\"name\":" + Quoted(type.name) + ",\"flds\":[";
        for (size_t i = 0; i < type.fields.size(); ++i)
            json += (i ? ",{\"name\":" : "{\"name\":") + Quoted(type.fields[i]) + ",\"ord\":" + std::to_string(i) +
                    ",\"sticky\":false}";
        json += "]}";
    }
    return json + "}";
}

// The single col row, with id 1: version goes into ver and models into models, while conf, decks,
// dconf and tags get "{}".
void AddCol(Builder& builder, int version, const std::string& models) {
    builder.Insert("INSERT INTO col VALUES (1, 0, 0, 0, ?1, 0, 0, 0, '{}', ?2, '{}', '{}', '{}')",
                   {int64_t{version}, models});
}

}  // namespace

std::string LegacyCollection(const AnkiCollection& collection) {
    Builder builder;
    builder.Exec(kLegacySchema);
    // A given modelsJson replaces the JSON built from the note types, so a test can set col.models
    // exactly.
    AddCol(builder, 11, collection.modelsJson.value_or(ModelsJson(collection.noteTypes)));
    builder.AddNotes(collection.notes);
    return builder.Bytes();
}

std::string Schema18Collection(const AnkiCollection& collection) {
    Builder builder;
    builder.Exec(kLegacySchema);
    builder.Exec(kSchema18);
    // Version 18 with col.models empty, so the note types exist only in the tables filled below.
    AddCol(builder, 18, "");
    for (const AnkiNoteType& type : collection.noteTypes) {
        builder.Insert("INSERT INTO notetypes VALUES (?1, ?2, 0, 0, x'')", {type.id, type.name});
        // Stored out of order, so that only the ord column gives the order.
        for (size_t i = type.fields.size(); i-- > 0;)
            builder.Insert("INSERT INTO fields VALUES (?1, ?2, ?3, x'')",
                           {type.id, static_cast<int64_t>(i), type.fields[i]});
    }
    builder.AddNotes(collection.notes);
    return builder.Bytes();
}

// Runs any statements and returns the resulting database, for layouts the two builders above do
// not make.
std::string DatabaseOf(const std::string& sql) {
    Builder builder;
    builder.Exec(sql);
    return builder.Bytes();
}

std::string JoinFields(const std::vector<std::string>& fields) {
    std::string joined;
    // {"a","b","c"} gives "a\x1fb\x1fc", and an empty list gives "".
    for (size_t i = 0; i < fields.size(); ++i) joined += (i ? "\x1f" : "") + fields[i];
    return joined;
}

std::string Zstd(std::string_view bytes) {
    // ZSTD_compressBound is the largest output possible for this input size, so one call always
    // fits.
    std::string compressed(ZSTD_compressBound(bytes.size()), '\0');
    const size_t size = ZSTD_compress(compressed.data(), compressed.size(), bytes.data(), bytes.size(), 3);
    if (ZSTD_isError(size)) throw std::runtime_error(ZSTD_getErrorName(size));
    compressed.resize(size);
    return compressed;
}

std::string ZstdStream(std::string_view bytes) {
    ZSTD_CCtx* context = ZSTD_createCCtx();
    // The streaming API is given no total size up front, so the frame header is written without
    // it.
    std::string compressed(ZSTD_compressBound(bytes.size()) + 64, '\0');
    ZSTD_inBuffer input{bytes.data(), bytes.size(), 0};
    ZSTD_outBuffer output{compressed.data(), compressed.size(), 0};
    size_t left = 1;
    // With ZSTD_e_end, each call returns how much is still to flush; 0 means the frame is
    // complete.
    while (left != 0) {
        left = ZSTD_compressStream2(context, &output, &input, ZSTD_e_end);
        if (ZSTD_isError(left)) throw std::runtime_error(ZSTD_getErrorName(left));
    }
    ZSTD_freeCCtx(context);
    compressed.resize(output.pos);
    return compressed;
}

std::string Zip(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    // An extra reference keeps the target alive through zip_close, which writes the archive into
    // it, so it can be read back afterwards.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw std::runtime_error("zip_open_from_source");
    for (const ZipEntry& entry : entries) {
        // With freep 0 libzip does not take the bytes, and it reads them at zip_close, so entries
        // must stay alive until then.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) throw std::runtime_error(zip_strerror(archive));
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close");
    std::string bytes;
    zip_stat_t stat;
    // The finished archive is read back from the target; if it cannot be stat'ed or opened, the
    // result is empty.
    if (zip_source_stat(target, &stat) == 0 && zip_source_open(target) == 0) {
        bytes.resize(stat.size);
        const zip_int64_t read = zip_source_read(target, bytes.data(), bytes.size());
        bytes.resize(read > 0 ? static_cast<size_t>(read) : 0);
        zip_source_close(target);
    }
    zip_source_free(target);
    zip_error_fini(&error);
    return bytes;
}

std::string WithDeclaredSize(std::string zip, uint32_t size) {
    // Writes size little-endian into four bytes at offset from the first match of the signature:
    // 0x01020304 goes in as 04 03 02 01.
    const auto patch = [&](std::string_view signature, size_t offset) {
        const size_t header = zip.find(signature);
        if (header == std::string::npos) throw std::runtime_error("no zip header");
        for (int i = 0; i < 4; ++i) zip[header + offset + static_cast<size_t>(i)] = static_cast<char>(size >> (8 * i));
    };
    // The uncompressed size field sits at offset 22 in a local file header and at offset 24 in a
    // central directory header.
    patch(std::string_view("PK\3\4", 4), 22);
    patch(std::string_view("PK\1\2", 4), 24);
    return zip;
}

}  // namespace qrv::test
