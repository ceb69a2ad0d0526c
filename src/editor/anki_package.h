#pragma once
#include <cstddef>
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

// An .apkg or .colpkg in memory.
AnkiNotes ReadAnkiPackage(std::string_view bytes);

}  // namespace qrv::editor
