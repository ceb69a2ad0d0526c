#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "editor/delimited.h"
#include "editor/entry_table.h"

namespace qrv::editor {

struct SourceColumn {
    // A word list's language has its text, and its pronunciation and comment as columns of their own.
    enum class Part { Text, Pronunciation, Comment };
    std::u16string name;   // a field's or language's name, a header cell; may be empty
    std::u16string alias;  // a second name that chooses it: a language's locale
    Part part = Part::Text;
    int language = -1;  // Pronunciation, Comment: the column of their language's text
};

// What an import reads from a word list, a deck or a spreadsheet: its columns and rows as text, and which
// columns most likely are the word, the transcription and the translation.
struct SourceTable {
    std::string error;  // one line for the user; empty on success
    std::vector<SourceColumn> columns;
    std::vector<std::vector<std::u16string>> rows;
    ColumnMapping mapping;
    // Per column: the column to take the transcription from when that column is chosen as the word; -1 none.
    std::vector<int> transcriptionOf;
    size_t otherTypeNotes = 0;  // an Anki deck's notes of other note types, left out
};

// The column a user's choice names: a 1-based number, else a column's name or alias, ignoring case.
// -1 when none matches.
int FindColumn(const SourceTable& table, std::u16string_view choice);

struct TableImport {
    std::vector<Entry> entries;
    int leftOut = 0;           // rows without a word or a translation
    int joinedLineBreaks = 0;  // cells whose line breaks became spaces
};

// The rows as entries; rows without a word or a translation are left out and counted.
TableImport ImportTable(const SourceTable& table, const ColumnMapping& mapping);

}  // namespace qrv::editor
