#include "editor/delimited.h"

#include <algorithm>

#include "platform/text.h"

namespace qrv::editor {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr size_t kProgressStep = 1 << 16;

std::string_view WithoutBom(std::string_view data) {
    if (data.substr(0, kBom.size()) == kBom) data.remove_prefix(kBom.size());
    return data;
}

bool IsTextControl(unsigned char c) {
    return (c >= '\t' && c <= '\r') || c == 0x1A;
}

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// Reads one record at a time from the text.
class RecordReader {
public:
    RecordReader(std::string_view data, const ParseOptions& options) : data_(data), options_(options) {}

    bool AtEnd() const { return pos_ >= data_.size(); }
    size_t Position() const { return pos_; }

    std::vector<std::u16string> Next() {
        std::vector<std::u16string> cells;
        for (;;) {
            cells.push_back(FromStore(NextField()));
            if (AtEnd()) break;
            const char ended = data_[pos_++];
            if (IsLineEnd(ended)) {
                if (ended == '\r' && pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
                break;
            }
        }
        return cells;
    }

private:
    // Up to the delimiter or line end, which is left unread.
    std::string NextField() {
        std::string field;
        bool quoted = false;
        if (pos_ < data_.size() && data_[pos_] == '"') {
            quoted = true;
            ++pos_;
        }
        while (pos_ < data_.size()) {
            const char c = data_[pos_];
            if (quoted) {
                if (c == '"' && pos_ + 1 < data_.size() && data_[pos_ + 1] == '"') {
                    field += '"';
                    pos_ += 2;
                    continue;
                }
                if (c == '"') {
                    quoted = false;  // what follows up to the delimiter is kept as written
                    ++pos_;
                    continue;
                }
                if (IsLineEnd(c) && !options_.quotesSpanLines) break;
            } else if (c == options_.delimiter || IsLineEnd(c)) {
                break;
            }
            field += c;
            ++pos_;
        }
        return field;
    }

    std::string_view data_;
    const ParseOptions& options_;
    size_t pos_ = 0;
};

bool IsBlank(const std::vector<std::u16string>& cells) {
    return cells.size() == 1 && cells[0].empty();
}

std::u16string LowerAscii(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return text;
}

std::string QuotedCsvField(std::string field) {
    const bool needsQuotes = field.find_first_of(",;\"\r\n\t") != std::string::npos ||
                             (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!needsQuotes) return field;
    std::string quoted = "\"";
    for (char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::u16string QuotedTsvCell(const std::u16string& cell) {
    if (cell.find_first_of(u"\t\"") == std::u16string::npos) return cell;
    std::u16string quoted = u"\"";
    for (char16_t c : cell) quoted += c == u'"' ? std::u16string(u"\"\"") : std::u16string(1, c);
    return quoted + u"\"";
}

}  // namespace

bool JoinLineBreaks(std::u16string& cell) {
    if (!HoldsLineBreak(cell)) return false;
    std::u16string joined;
    for (size_t i = 0; i < cell.size(); ++i) {
        const bool lineEnd = cell[i] == u'\r' || cell[i] == u'\n';
        if (lineEnd && cell[i] == u'\r' && i + 1 < cell.size() && cell[i + 1] == u'\n') continue;
        joined += lineEnd ? u' ' : cell[i];
    }
    cell = std::move(joined);
    return true;
}

ParsedTable ParseDelimited(std::string_view data, const ParseOptions& options, const ProgressReport& progress) {
    data = WithoutBom(data);
    ParsedTable table;
    RecordReader reader(data, options);
    size_t nextReport = 0;
    while (!reader.AtEnd() && table.rows.size() < options.maxRows) {
        if (progress && reader.Position() >= nextReport) {
            if (!progress(reader.Position(), data.size())) {
                table.cancelled = true;
                return table;
            }
            nextReport = reader.Position() + kProgressStep;
        }
        std::vector<std::u16string> cells = reader.Next();
        if (IsBlank(cells)) continue;
        table.widestRow = std::max(table.widestRow, cells.size());
        table.rows.push_back(std::move(cells));
    }
    if (progress) progress(data.size(), data.size());
    return table;
}

bool LooksLikeUtf8Text(std::string_view data) {
    if (data.starts_with("\xFF\xFE") || data.starts_with("\xFE\xFF")) return false;
    return std::none_of(data.begin(), data.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && !IsTextControl(byte);
    });
}

char GuessDelimiter(std::string_view data) {
    data = WithoutBom(data);
    size_t tabs = 0, semicolons = 0, commas = 0;
    bool quoted = false;
    for (char c : data) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (IsLineEnd(c)) break;
        tabs += c == '\t';
        semicolons += c == ';';
        commas += c == ',';
    }
    if (tabs > 0 && tabs >= semicolons && tabs >= commas) return '\t';
    return semicolons > commas ? ';' : ',';
}

ColumnMapping DefaultMapping(size_t columns) {
    if (columns >= 3) return {{0, 1, 2}};
    if (columns == 2) return {{0, -1, 1}};
    return {{0, -1, -1}};
}

bool LooksLikeHeader(const std::vector<std::u16string>& firstRow) {
    static const std::u16string kNames[] = {u"word",          u"words",  u"term",         u"front",   u"transcription",
                                            u"pronunciation", u"ipa",    u"translation",  u"meaning", u"back",
                                            u"definition",    u"слово",  u"транскрипция", u"перевод", u"Слово",
                                            u"Транскрипция",  u"Перевод"};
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
    const ParsedTable preview = ParseDelimited(data, parse);
    options.headerRow = !preview.rows.empty() && LooksLikeHeader(preview.rows.front());
    options.mapping = DefaultMapping(preview.widestRow);
    return options;
}

ImportResult ImportRows(const ParsedTable& table, const ImportOptions& options) {
    ImportResult result;
    result.cancelled = table.cancelled;
    if (table.cancelled) return result;
    result.entries.reserve(table.rows.size());
    for (size_t row = options.headerRow ? 1 : 0; row < table.rows.size(); ++row) {
        const std::vector<std::u16string>& cells = table.rows[row];
        Entry entry;
        for (int column = 0; column < kColumns; ++column) {
            const int source = options.mapping.source[static_cast<size_t>(column)];
            if (source < 0 || static_cast<size_t>(source) >= cells.size()) continue;
            entry.cells[static_cast<size_t>(column)] = cells[static_cast<size_t>(source)];
            if (JoinLineBreaks(entry.cells[static_cast<size_t>(column)])) ++result.joinedLineBreaks;
        }
        if (entry.IsEmpty()) {
            ++result.skippedEmptyRows;
            continue;
        }
        result.entries.push_back(std::move(entry));
    }
    return result;
}

ImportResult ImportDelimited(std::string_view data, const ImportOptions& options, const ProgressReport& progress) {
    ParseOptions parse;
    parse.delimiter = options.delimiter;
    const ParsedTable table = ParseDelimited(data, parse, progress);
    return ImportRows(table, options);
}

std::string FormatCsv(const std::vector<Entry>& entries) {
    std::string csv = "word,transcription,translation\r\n";
    for (const Entry& entry : entries) {
        if (entry.IsEmpty()) continue;
        for (int column = 0; column < kColumns; ++column) {
            if (column > 0) csv += ',';
            csv += QuotedCsvField(ToStore(entry.cells[static_cast<size_t>(column)]));
        }
        csv += "\r\n";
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
    const ParsedTable table = ParseDelimited(ToStore(text), options);
    std::vector<Entry> entries;
    for (const std::vector<std::u16string>& cells : table.rows) {
        Entry entry;
        for (size_t column = 0; column < cells.size() && column < static_cast<size_t>(kColumns); ++column)
            entry.cells[column] = cells[column];
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace qrv::editor
