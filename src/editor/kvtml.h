#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "editor/entry_table.h"
#include "editor/source_table.h"

namespace qrv::editor {

// Whether the bytes begin as an XML document does (after a byte-order mark and blanks).
bool LooksLikeXml(std::string_view bytes);

// A KVTML 2 word list (KWordQuiz, Parley, KDE's lists; any number of languages) or a KVTML 1 one
// (<e><o>..</o><t>..</t></e>). Columns: each language's text, then each one's pronunciation, then each
// one's comment; a column is named by its language's name, its alias is the locale. By default the first
// language is the word, its pronunciation the transcription, and the second language the translation; with
// one language the comment is the translation. Inactive entries are read like any other. A translation's
// <soundfile> is a sound of its text. Blanks are squeezed and trimmed unless xml:space="preserve" says
// they matter. The encoding the document declares is used; one declaring UTF-8, or none, must be UTF-8.
// Never loads a DTD or anything from the network or another file; a document declaring entities or naming
// another DTD than KVTML's own is refused. Read as it streams by, so it costs little beyond the rows.
SourceTable ReadKvtml(std::string_view bytes);

// KVTML 2 that KWordQuiz and Parley open: two languages, the transcription as the word's pronunciation, every
// entry in one lesson named `title`, every text marked xml:space="preserve" so that its blanks come back as
// they are. Empty entries are left out, and so are entries holding a character XML cannot carry (counted).
Exported FormatKvtml(const std::vector<Entry>& entries, std::u16string_view title);

}  // namespace qrv::editor
