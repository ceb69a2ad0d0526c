/*
 * Reads and writes delimited text (CSV, TSV and the like) for the editor. ReadDelimited checks
 * that the whole text is UTF-8, then pulls fields from a FieldReader and feeds them to a
 * TableBuilder. The builder turns the first row with text into column names when a header is asked
 * for, and otherwise fills the SourceTable. GuessImportOptions reads a short preview the same way
 * to guess the delimiter and the header. FormatCsv quotes the fields the reader would otherwise
 * split or squeeze.
 */
#include "editor/delimited.h"

#include <algorithm>

#include "editor/cell_text.h"
#include "platform/text.h"

namespace qrv::editor {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// Progress is reported about every 64 KiB of input, not for every field.
constexpr size_t kProgressStep = 1 << 16;

std::string_view WithoutBom(std::string_view data) {
    if (data.substr(0, kBom.size()) == kBom) data.remove_prefix(kBom.size());
    return data;
}

bool IsTextControl(unsigned char c) {
    // Tab through carriage return and 0x1A count as text; every other byte below 0x20 is refused.
    return (c >= '\t' && c <= '\r') || c == 0x1A;
}

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// Reads one field at a time from the text.
class FieldReader {
public:
    FieldReader(std::string_view data, const ParseOptions& options) : data_(data), options_(options) {}

    bool AtEnd() const { return pos_ >= data_.size(); }
    size_t Position() const { return pos_; }

    // The next field's text, up to the delimiter or line end; `rowEnded` tells whether the row ends after it.
    const std::string& Next(bool& rowEnded) {
        ReadField();
        // At the end of the data the last row ends even without a line break.
        rowEnded = true;
        if (AtEnd()) return field_;
        const char ended = data_[pos_++];
        if (IsLineEnd(ended)) {
            // A CR LF pair ends one row, not a row followed by an empty one.
            if (ended == '\r' && pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
        } else {
            rowEnded = false;
        }
        return field_;
    }

private:
    void ReadField() {
        field_.clear();
        bool quoted = false, wasQuoted = false;
        // Only a quote at the very start of a field opens quoting; a quote later in an unquoted
        // field is kept as text.
        if (pos_ < data_.size() && data_[pos_] == '"') {
            quoted = wasQuoted = true;
            ++pos_;
        }
        while (pos_ < data_.size()) {
            const char c = data_[pos_];
            if (quoted) {
                // A doubled quote inside quotes is one literal quote: "a""b" reads as a"b.
                if (c == '"' && pos_ + 1 < data_.size() && data_[pos_ + 1] == '"') {
                    field_ += '"';
                    pos_ += 2;
                    continue;
                }
                if (c == '"') {
                    quoted = false;  // what follows up to the delimiter is kept as written
                    ++pos_;
                    continue;
                }
                // With quotesSpanLines off, a line end closes the row even inside an open quote.
                if (IsLineEnd(c) && !options_.quotesSpanLines) break;
            } else if (c == options_.delimiter || IsLineEnd(c)) {
                break;
            }
            field_ += c;
            ++pos_;
        }
        // Only unquoted fields are squeezed, and only when they hold blanks SqueezedBlanks would
        // change: unquoted " a  b " becomes "a b".
        if (!wasQuoted && options_.squeezeUnquoted && !HasOnlySingleInnerSpaces(field_))
            field_ = SqueezedBlanks(field_);
    }

    std::string_view data_;
    const ParseOptions& options_;
    size_t pos_ = 0;
    std::string field_;
};

std::u16string LowerAscii(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return text;
}

bool IsRefusedControl(char32_t c) {
    return c < 0x20 && !IsTextControl(static_cast<unsigned char>(c));
}

// A field as written so that the reader gives it back: quoted when it holds what would end it or what an
// unquoted field loses (blanks other than single inner spaces).
std::string QuotedField(const std::string& field, std::string_view special) {
    // The blank check is the one the reader makes before squeezing, so a field the reader would
    // squeeze is always quoted.
    const bool needsQuotes = field.find_first_of(special) != std::string::npos || !HasOnlySingleInnerSpaces(field);
    if (!needsQuotes) return field;
    std::string quoted = "\"";
    for (char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::u16string QuotedTsvCell(const std::u16string& cell) {
    // TSV cells are quoted only for a tab or a quote; ParseTsv turns squeezing off, so blanks need
    // no quotes there.
    if (cell.find_first_of(u"\t\"") == std::u16string::npos) return cell;
    std::u16string quoted = u"\"";
    for (char16_t c : cell) quoted += c == u'"' ? std::u16string(u"\"\"") : std::u16string(1, c);
    return quoted + u"\"";
}

// Row by row into the table; the header's cells name the columns instead.
class TableBuilder {
public:
    TableBuilder(SourceTable& table, bool headerRow) : table_(table), header_(headerRow) {}

    // False when the row reaches past the columns the editor reads.
    bool Add(size_t column, const std::string& text) {
        // Empty cells are neither stored nor counted in the width, even past kMaxColumns, so a row
        // of empty fields adds no row.
        if (text.empty()) return true;
        // Text in column kMaxColumns or later makes ReadDelimited stop with TooManyColumns.
        if (column >= kMaxColumns) return false;
        width_ = std::max(width_, column + 1);
        if (header_) {
            names_.resize(column + 1);
            names_[column] = FromStore(text);
        } else {
            // StartRow runs only at the row's first non-empty cell, so a line holding only
            // delimiters never starts a row.
            if (!started_) table_.StartRow();
            started_ = true;
            table_.AddCell(column, text);
        }
        return true;
    }
    // A row without text is a blank line; the header is the first row with text.
    void EndRow() {
        // The header stays pending past blank lines: header_ clears only after a row that gave
        // some cell text.
        if (header_ && width_ > 0) header_ = false;
        started_ = false;
    }
    void Finish() {
        // The width is the widest row with text, header included, so a header wider than the data
        // still names every column.
        table_.columns.resize(width_);
        for (size_t column = 0; column < names_.size(); ++column)
            table_.columns[column].name = std::move(names_[column]);
        // Delimited text has no pronunciation columns, so every column maps to -1.
        table_.transcriptionOf.assign(width_, -1);
    }

private:
    SourceTable& table_;
    bool header_;
    bool started_ = false;
    size_t width_ = 0;
    std::vector<std::u16string> names_;
};

}  // namespace

SourceTable ReadDelimited(std::string_view data, const ParseOptions& options, const ProgressReport& progress) {
    data = WithoutBom(data);
    SourceTable table;
    // Text that is not UTF-8 is refused as a whole before any row is read, and the first bad line
    // is reported.
    if (const size_t line = FirstLineNotUtf8(data)) {
        table.failure = {ReadProblem::InvalidUtf8, {}, line};
        return table;
    }
    TableBuilder builder(table, options.headerRow);
    FieldReader reader(data, options);
    size_t nextReport = 0, rows = 0, column = 0;
    // maxRows caps the rows read (GuessImportOptions uses 20). RowCount grows only for rows with
    // text, so blank lines do not count.
    while (!reader.AtEnd() && rows < options.maxRows) {
        if (progress && reader.Position() >= nextReport) {
            // A false return from the callback cancels; the table is returned as far as it got,
            // without Finish or a mapping.
            if (!progress(reader.Position(), data.size())) {
                table.failure.problem = ReadProblem::Cancelled;
                return table;
            }
            nextReport = reader.Position() + kProgressStep;
        }
        bool rowEnded = false;
        // column advances even past empty fields, so later fields keep their places: in "a,,c" the
        // c lands in column 2.
        if (!builder.Add(column++, reader.Next(rowEnded))) {
            table.failure = {ReadProblem::TooManyColumns, {}, kMaxColumns};
            break;
        }
        if (rowEnded) {
            builder.EndRow();
            rows = table.RowCount();
            column = 0;
        }
    }
    builder.Finish();
    table.mapping = DefaultMapping(table.columns.size());
    // A final report at full size, even after an early stop at maxRows or at too many columns.
    if (progress) progress(data.size(), data.size());
    return table;
}

bool LooksLikeUtf8Text(std::string_view data) {
    // A UTF-16 byte order mark in either byte order means the data is not UTF-8 text; a NUL or
    // other refused control byte does too.
    if (data.starts_with("\xFF\xFE") || data.starts_with("\xFE\xFF")) return false;
    return std::none_of(data.begin(), data.end(),
                        [](char c) { return IsRefusedControl(static_cast<unsigned char>(c)); });
}

bool FitsInText(std::u16string_view cell) {
    return std::none_of(cell.begin(), cell.end(), [](char16_t c) { return IsRefusedControl(c); });
}

char GuessDelimiter(std::string_view data) {
    data = WithoutBom(data);
    size_t tabs = 0, semicolons = 0, commas = 0;
    bool quoted = false;
    for (char c : data) {
        // Delimiters inside quotes are not counted, and the count stops at the first line end
        // outside quotes, so only the first row decides.
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (IsLineEnd(c)) break;
        tabs += c == '\t';
        semicolons += c == ';';
        commas += c == ',';
    }
    // Tabs win ties. Without tabs, a semicolon must occur more often than commas, so "a;b,c" and a
    // line with neither give a comma.
    if (tabs > 0 && tabs >= semicolons && tabs >= commas) return '\t';
    return semicolons > commas ? ';' : ',';
}

ColumnMapping DefaultMapping(size_t columns) {
    // Three or more columns take the first three as word, transcription and translation; two
    // columns have no transcription (-1).
    if (columns >= 3) return {{0, 1, 2}};
    if (columns == 2) return {{0, -1, 1}};
    if (columns == 1) return {{0, -1, -1}};
    return {{-1, -1, -1}};
}

bool LooksLikeHeader(const std::vector<std::u16string>& firstRow) {
    static const std::u16string kNames[] = {u"word",          u"words",  u"term",         u"front",   u"transcription",
                                            u"pronunciation", u"ipa",    u"translation",  u"meaning", u"back",
                                            u"definition",    u"слово",  u"транскрипция", u"перевод", u"Слово",
                                            u"Транскрипция",  u"Перевод"};
    // A header needs at least two cells, each one of the known names. Only A to Z are lowered, so
    // the Cyrillic names are listed in both cases.
    if (firstRow.size() < 2) return false;
    return std::all_of(firstRow.begin(), firstRow.end(), [](const std::u16string& cell) {
        return std::find(std::begin(kNames), std::end(kNames), LowerAscii(cell)) != std::end(kNames);
    });
}

ImportOptions GuessImportOptions(std::string_view data) {
    ImportOptions options;
    options.delimiter = GuessDelimiter(data);
    ParseOptions parse;
    parse.delimiter = options.delimiter;
    parse.maxRows = 20;
    const SourceTable preview = ReadDelimited(data, parse);
    std::vector<std::u16string> firstRow;
    // The preview's first row gives the candidate names; with no rows firstRow stays empty and is
    // never a header.
    for (size_t column = 0; column < preview.columns.size() && preview.RowCount() > 0; ++column)
        firstRow.push_back(FromStore(preview.Cell(0, column)));
    options.headerRow = LooksLikeHeader(firstRow);
    options.mapping = DefaultMapping(preview.columns.size());
    return options;
}

Exported FormatCsv(const std::vector<Entry>& entries) {
    // Every CSV starts with this header row and ends each line with CR LF.
    Exported csv{"word,transcription,translation\r\n"};
    for (const Entry& entry : entries) {
        // Empty entries are skipped silently; an entry with a control character the text cannot
        // carry is counted in refused instead.
        if (entry.IsEmpty()) continue;
        if (!std::all_of(entry.cells.begin(), entry.cells.end(), FitsInText)) {
            ++csv.refused;
            continue;
        }
        for (int column = 0; column < kColumns; ++column) {
            if (column > 0) csv.bytes += ',';
            // Semicolons and tabs are quoted too, so neither can split a field whichever delimiter
            // GuessDelimiter picks when the file is read back.
            csv.bytes += QuotedField(ToStore(entry.cells[static_cast<size_t>(column)]), ",;\"\r\n\t");
        }
        csv.bytes += "\r\n";
    }
    return csv;
}

std::u16string FormatTsv(const std::vector<Entry>& entries) {
    std::u16string tsv;
    for (const Entry& entry : entries) {
        for (int column = 0; column < kColumns; ++column) {
            if (column > 0) tsv += u'\t';
            tsv += QuotedTsvCell(entry.cells[static_cast<size_t>(column)]);
        }
        tsv += u'\n';
    }
    return tsv;
}

std::vector<Entry> ParseTsv(std::u16string_view text) {
    ParseOptions options;
    options.delimiter = '\t';
    options.quotesSpanLines = false;
    options.squeezeUnquoted = false;
    // Every row becomes an entry built from the first kColumns columns of the table.
    const SourceTable table = ReadDelimited(ToStore(text), options);
    std::vector<Entry> entries;
    for (size_t row = 0; row < table.RowCount(); ++row) {
        Entry entry;
        for (size_t column = 0; column < static_cast<size_t>(kColumns); ++column)
            entry.cells[column] = FromStore(table.Cell(row, column));
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace qrv::editor
