#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/entry_table.h"
#include "editor/source_table.h"

namespace qrv::editor {

// Told how far a long job has come; returns false to stop it.
using ProgressReport = std::function<bool(size_t done, size_t total)>;

// More columns than any word list has; a row reaching past them is refused, so that a line of separators
// cannot make a table of millions of columns.
inline constexpr size_t kMaxColumns = 1000;

struct ParseOptions {
    char delimiter = ',';
    bool headerRow = false;  // the first row names the columns
    // Spreadsheets quote a cell with a line break, so in a file a quoted field may run over lines. A pasted
    // line break always starts a new row.
    bool quotesSpanLines = true;
    // A field written without quotes has its blanks squeezed and trimmed; a quoted one is kept as written.
    bool squeezeUnquoted = true;
    size_t maxRows = static_cast<size_t>(-1);
};

// Comma-, semicolon- or tab-separated text in UTF-8 (RFC 4180 quoting, lenient with stray quotes), with or
// without a BOM, lines ending in CR LF, LF or CR, as the common table. Blank lines are skipped; rows may
// differ in length; a table is as wide as the last cell with text. Data that is not UTF-8 is refused with
// its line; stopped through `progress`, the table's failure is Cancelled.
SourceTable ReadDelimited(std::string_view data, const ParseOptions& options, const ProgressReport& progress = {});

// Whether the data can be text in UTF-8, as an import needs: no NUL byte, no control character but the
// blanks (tab, LF, VT, FF, CR) and the DOS end-of-file mark, and no UTF-16 byte-order mark. A binary file
// fails, and so does text saved as UTF-16, which puts a NUL byte beside every ASCII character (a line break
// among them) and a control character beside every Cyrillic or Greek one.
bool LooksLikeUtf8Text(std::string_view data);
// Whether a cell can travel in such text: it holds no character LooksLikeUtf8Text refuses.
bool FitsInText(std::u16string_view cell);

// The delimiter the first line uses most: tab, semicolon or comma (quoted text not counted).
char GuessDelimiter(std::string_view data);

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

// The entries as CSV: a header row, then one row per entry; CR LF line ends; empty entries left out, and so
// are entries holding a character such text cannot carry (counted).
Exported FormatCsv(const std::vector<Entry>& entries);

// Rows as tab-separated text for the clipboard, one line per row; a cell holding a tab or a quote is quoted.
std::u16string FormatTsv(const std::vector<Entry>& entries);
// Clipboard text as rows: every line a row, cells split at tabs. Cells beyond the third are ignored.
std::vector<Entry> ParseTsv(std::u16string_view text);

}  // namespace qrv::editor
