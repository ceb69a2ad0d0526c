#pragma once
// Anki collections and packages built here, as Anki lays them out, for the import's tests, its fuzz seeds
// and its benchmark.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qrv::test {

struct AnkiNoteType {
    int64_t id;
    std::string name;
    std::vector<std::string> fields;
};

struct AnkiNote {
    int64_t id;
    int64_t noteType;
    std::string fields;  // joined by 0x1f, as stored
};

struct AnkiCollection {
    std::vector<AnkiNoteType> noteTypes;
    std::vector<AnkiNote> notes;
    std::optional<std::string> modelsJson;  // col.models as given, instead of the note types'
};

// Note types as JSON in col.models (collection.anki2 and .anki21).
std::string LegacyCollection(const AnkiCollection& collection);
// Schema 18 (collection.anki21b before compression): col.models empty, note types in the notetypes and
// fields tables, names declared with the collation unicase, as Anki declares them.
std::string Schema18Collection(const AnkiCollection& collection);

// A database made by the statements given.
std::string DatabaseOf(const std::string& sql);

// Fields joined as Anki stores them.
std::string JoinFields(const std::vector<std::string>& fields);

// zstd, with the content size in the frame header or, for a stream, without it.
std::string Zstd(std::string_view bytes);
std::string ZstdStream(std::string_view bytes);

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool stored = false;  // else deflated
};
std::string Zip(const std::vector<ZipEntry>& entries);

// The uncompressed size a zip declares for its first entry, in its local and central headers, set to
// `size`; its data is left as it is.
std::string WithDeclaredSize(std::string zip, uint32_t size);

}  // namespace qrv::test
