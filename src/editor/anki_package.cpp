#include "editor/anki_package.h"

namespace qrv::editor {

// Stands in until the package reader lands: packages are recognised and refused with a clear line.
bool LooksLikeZip(std::string_view bytes) {
    return bytes.starts_with("PK\3\4") || bytes.starts_with("PK\5\6");
}

AnkiNotes ReadAnkiPackage(std::string_view) {
    AnkiNotes notes;
    notes.error = "Anki packages cannot be read by this build";
    return notes;
}

}  // namespace qrv::editor
