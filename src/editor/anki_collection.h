#pragma once
#include <string>

#include "editor/source_table.h"

namespace qrv::editor {

// The notes of an Anki collection, the SQLite database file's bytes, as the common table: every note type's
// fields are columns, one column for each name however many note types share it (ignoring case), the
// fields of the note type most notes use first; a row's kind is its note's note type, which has the
// columns of its fields. Notes in id order, as Anki lists them; fields written in HTML become text and their
// [sound:...] marks the cells' sounds.
//
// The database may be of any schema Anki wrote (note types in col.models, or in the fields table from schema
// 18 on); nothing of the file's schema runs: a notes table that is not a plain table of stored values (a
// view, a virtual table, computed columns) is refused, and SQLite's own limits on a value's length and on its
// memory hold while it is read. The bytes may be changed in place: a database left in WAL mode is read as
// a rollback-journal one.
SourceTable ReadAnkiCollection(std::string& database);

}  // namespace qrv::editor
