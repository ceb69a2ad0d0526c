#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/entry_table.h"
#include "editor/read_failure.h"

namespace qrv::editor {

// Which source column fills which cell of an entry; -1: none.
struct ColumnMapping {
    std::array<int, kColumns> source{0, -1, 1};
    bool operator==(const ColumnMapping&) const = default;
};

struct SourceColumn {
    // A word list's language has its text, and its pronunciation and comment as columns of their own.
    enum class Part { Text, Pronunciation, Comment };
    std::u16string name;   // a field's or language's name, a header cell; may be empty
    std::u16string alias;  // a second name that chooses it: a language's locale
    Part part = Part::Text;
    int language = -1;  // Pronunciation, Comment: the column of their language's text
};

// What every reader yields: a word list's, a deck's or a spreadsheet's columns and rows as UTF-8 text,
// which columns most likely are the word, the transcription and the translation, and for each cell the
// sound files it named. Or, when nothing can be read, why.
//
// Only the cells that hold text are stored, one after another, so an empty cell costs nothing and a cell
// with text costs its text and eight bytes; a row costs four more.
class SourceTable {
public:
    // Rows are added one at a time, each cell's text once, in rising column order within its row.
    // `kind` is the row's kind (an Anki note's note type), for `kindColumns`.
    void StartRow(uint32_t kind = 0);
    void AddCell(size_t column, std::string_view text);   // an empty text stores nothing
    void AddSound(size_t column, std::string_view name);  // a sound the current row's cell named

    size_t RowCount() const { return rowEnds_.size(); }
    std::string_view Cell(size_t row, size_t column) const;
    // The sound files the cell named, in order.
    std::vector<std::string_view> Sounds(size_t row, size_t column) const;
    uint32_t Kind(size_t row) const { return kinds_.empty() ? 0 : kinds_[row]; }
    // Whether the row's kind has the column; every row has every column unless `kindColumns` says otherwise.
    bool HasColumn(size_t row, size_t column) const;
    // The bytes the rows take, for the benchmark.
    size_t StoredBytes() const;

    ReadFailure failure;
    std::vector<SourceColumn> columns;
    // Per kind, the columns its rows have (an Anki note type's fields among every note type's); empty: all.
    std::vector<std::vector<bool>> kindColumns;
    ColumnMapping mapping;
    // Per column: the column to take the transcription from when that column is chosen as the word; -1 none.
    std::vector<int> transcriptionOf;
    size_t otherTypeNotes = 0;  // rows a reader left out as of another kind (an Anki text's other note types)

private:
    struct StoredCell {
        uint32_t column;
        uint32_t end;  // in text_; the cell starts where the one before it ends
    };
    struct StoredSound {
        uint32_t row, column;
        uint32_t end;  // in soundNames_
    };
    std::string text_, soundNames_;
    std::vector<StoredCell> cells_;
    std::vector<uint32_t> rowEnds_;  // in cells_
    std::vector<uint32_t> kinds_;    // per row, once a row has a kind other than 0
    std::vector<StoredSound> sounds_;
};

// The column a user's choice names: a 1-based number, else a column's name or alias, ignoring case.
// -1 when none matches.
int FindColumn(const SourceTable& table, std::u16string_view choice);

// "1 Front, 2 Back, 3 IPA": the columns as a choice names them.
std::string ColumnList(const SourceTable& table);

}  // namespace qrv::editor
