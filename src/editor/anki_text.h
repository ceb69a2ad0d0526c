#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "editor/delimited.h"
#include "editor/entry_table.h"
#include "editor/source_table.h"

namespace qrv::editor {

// Whether the text begins with the header lines of Anki's "Notes in Plain Text" ("#separator:tab", "#html:",
// "#columns:", "#tags column:"...).
bool HasAnkiTextHeader(std::string_view data);

// Anki's "Notes in Plain Text", with or without its header lines: the columns a header names as note type,
// deck, tags or guid are not fields, and notes of other note types than the one most notes use are left out
// (their fields differ); "#html:true" fields become text; "#columns:" names the fields. Without a
// header the separator is guessed and the fields are plain text. By default the first field is the word and
// the second the translation; a later field named like a transcription (IPA, Pronunciation...) is the
// transcription.
SourceTable ReadAnkiText(std::string_view data);

// An Anki note's fields as a base's cells: the first the word, the second the translation, and a later one
// named like a transcription (IPA, Pronunciation...) the transcription; of three unnamed fields, the third.
ColumnMapping FieldMapping(const std::vector<SourceColumn>& columns);

// The entries as Anki's "Notes in Plain Text": tab-separated, "#html:false", the columns Front, Back and
// Transcription, which Anki's Basic note type takes as they are. Empty entries are left out, and so are
// entries holding a character such text cannot carry (counted).
Exported FormatAnkiText(const std::vector<Entry>& entries);

}  // namespace qrv::editor
