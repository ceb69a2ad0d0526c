#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::editor {

// A zip archive's first bytes: a local file header, or the end record of an empty archive.
bool LooksLikeZip(std::string_view bytes);

struct AnkiNotes {
    std::string error;                               // one line for the user; empty on success
    std::vector<std::u16string> fieldNames;          // of the note type most notes use, in field order
    std::vector<std::vector<std::u16string>> notes;  // that type's notes, fields as stored (HTML)
    size_t otherTypeNotes = 0;                       // notes of other note types, left out
};

// How far a package's collection may unpack, its zip entry and, for the newest layout, its zstd content
// each; a package declaring more is refused before anything is inflated, and inflating stops past it when
// the declared size lies. Far above any real deck, far below the machine's memory.
struct AnkiLimits {
    uint64_t collectionBytes = uint64_t{512} << 20;
};

// An .apkg or .colpkg in memory: the notes of its newest collection (collection.anki21b, .anki21 or
// .anki2), ordered by id as Anki lists them; media and scheduling are left behind. The collection is read
// in memory; no file is written.
AnkiNotes ReadAnkiPackage(std::string_view bytes);
AnkiNotes ReadAnkiPackage(std::string_view bytes, const AnkiLimits& limits);

}  // namespace qrv::editor
