#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/entry_table.h"

namespace qrv::editor {

// Told how far a long job has come; returns false to stop it.
using ProgressReport = std::function<bool(size_t done, size_t total)>;

struct ParsedTable {
    std::vector<std::vector<std::u16string>> rows;
    size_t widestRow = 0;
    bool cancelled = false;
};

struct ParseOptions {
    char delimiter = ',';
    // Spreadsheets quote a cell with a line break, so in a file a quoted field may run over lines. A pasted
    // line break always starts a new row.
    bool quotesSpanLines = true;
    size_t maxRows = static_cast<size_t>(-1);
};

// Comma-, semicolon- or tab-separated text in UTF-8 (RFC 4180 quoting, lenient with stray quotes), with or
// without a BOM, lines ending in CR LF, LF or CR. Blank lines are skipped; rows may differ in length.
// Ill-formed UTF-8 becomes U+FFFD.
ParsedTable ParseDelimited(std::string_view data, const ParseOptions& options, const ProgressReport& progress = {});

// Whether the data can be text in UTF-8, as an import needs: no NUL byte, no control character but the
// blanks (tab, LF, VT, FF, CR) and the DOS end-of-file mark, and no UTF-16 byte-order mark. A binary file
// fails, and so does text saved as UTF-16, which puts a NUL byte beside every ASCII character (a line break
// among them) and a control character beside every Cyrillic or Greek one.
bool LooksLikeUtf8Text(std::string_view data);

// The delimiter the first line uses most: tab, semicolon or comma (quoted text not counted).
char GuessDelimiter(std::string_view data);

// Which source column fills which cell of an entry; -1: none.
struct ColumnMapping {
    std::array<int, kColumns> source{0, -1, 1};
};

struct ImportOptions {
    char delimiter = ',';
    bool headerRow = false;
    ColumnMapping mapping;
};

// Two columns are word and translation, three or more word, transcription and translation.
ColumnMapping DefaultMapping(size_t columns);
// A first row of column names (word, transcription, translation, in English or Russian) is a header.
bool LooksLikeHeader(const std::vector<std::u16string>& firstRow);
// The options a file of this content most likely wants.
ImportOptions GuessImportOptions(std::string_view data);

// Line breaks become single spaces, a cell being one line of the base; true when there were any.
bool JoinLineBreaks(std::u16string& cell);

struct ImportResult {
    std::vector<Entry> entries;
    int skippedEmptyRows = 0;  // no mapped cell held text
    int joinedLineBreaks = 0;  // cells whose line breaks became spaces
    bool cancelled = false;
};

ImportResult ImportRows(const ParsedTable& table, const ImportOptions& options);
ImportResult ImportDelimited(std::string_view data, const ImportOptions& options, const ProgressReport& progress = {});

// The entries as CSV: a header row, then one row per entry; CR LF line ends; empty entries left out.
std::string FormatCsv(const std::vector<Entry>& entries);

// Rows as tab-separated text for the clipboard, one line per row; a cell holding a tab or a quote is quoted.
std::u16string FormatTsv(const std::vector<Entry>& entries);
// Clipboard text as rows: every line a row, cells split at tabs. Cells beyond the third are ignored.
std::vector<Entry> ParseTsv(std::u16string_view text);

}  // namespace qrv::editor
