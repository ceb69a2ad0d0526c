#pragma once
#include <string>

#include "editor/anki_package.h"

namespace qrv::editor {

// The notes of an Anki collection, the SQLite database file's bytes; the database may be of any schema
// Anki wrote (note types in col.models, or in the fields table from schema 18 on). The bytes may be
// changed in place: a database left in WAL mode is read as a rollback-journal one.
AnkiNotes ReadAnkiCollection(std::string& database);

}  // namespace qrv::editor
