/*
 * Reads and writes Anki's "Notes in Plain Text". A run of "#key:value" header lines becomes a
 * Header, whose separator, html flag, column names and special columns shape how ReadDelimited's
 * table of the body turns into a SourceTable of fields. Notes of note types other than the most
 * common one are counted and dropped, HTML cells become text with their sounds, and FieldMapping
 * chooses the word, translation and transcription columns. FormatAnkiText goes the other way: it
 * writes a fixed three-column tab-separated header and quotes each field that would otherwise be
 * misread.
 */
#include "editor/anki_text.h"

#include <algorithm>
#include <map>
#include <optional>

#include "editor/cell_text.h"
#include "editor/delimited.h"
#include "editor/html_text.h"
#include "platform/text.h"

namespace qrv::editor {

namespace {

// The UTF-8 byte order mark, skipped before the header and quoted on export so a field is never
// taken for it.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// Header keys naming columns that hold a note's metadata; their columns never become fields.
constexpr std::string_view kSpecialColumns[] = {"tags column", "notetype column", "deck column", "guid column"};
// The header ends at the first line whose key is not listed here, so a body line such as
// "#note:..." stays in the body.
constexpr std::string_view kKnownKeys[] = {"separator",   "html",        "columns",  "tags column", "notetype column",
                                           "deck column", "guid column", "notetype", "deck",        "tags",
                                           "if matches",  "match scope"};
// Compared with column names ignoring case; the first later column matching any of them becomes
// the transcription.
constexpr std::u16string_view kTranscriptionNames[] = {u"transcription", u"pronunciation", u"ipa",
                                                       u"reading",       u"транскрипция",  u"произношение"};

struct HeaderLine {
    std::string key;  // lower case
    std::string value;
};

// Lowers ASCII letters only; every other byte, UTF-8 included, is kept.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return lower;
}

// "#key:value" with a key of letters and spaces.
std::optional<HeaderLine> ParseHeaderLine(std::string_view line) {
    // "#Tags Column:3" gives key "tags column" and value "3"; the value is kept untrimmed, and a
    // colon right after '#' (an empty key) is refused.
    if (!line.starts_with('#')) return std::nullopt;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 1) return std::nullopt;
    const std::string_view key = line.substr(1, colon - 1);
    if (!std::all_of(key.begin(), key.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' '; }))
        return std::nullopt;
    return HeaderLine{Lower(key), std::string(line.substr(colon + 1))};
}

bool IsKnownKey(const std::string& key) {
    return std::find(std::begin(kKnownKeys), std::end(kKnownKeys), key) != std::end(kKnownKeys);
}

std::string_view WithoutBom(std::string_view data) {
    if (data.starts_with(kBom)) data.remove_prefix(kBom.size());
    return data;
}

// The next line without its end; `data` moves past it.
std::string_view TakeLine(std::string_view& data) {
    // Ends a line at "\r\n", "\n" or a lone "\r"; a last line with no ending empties data.
    const size_t end = data.find_first_of("\r\n");
    const std::string_view line = data.substr(0, end);
    if (end == std::string_view::npos) {
        data = {};
        return line;
    }
    data.remove_prefix(end + (data.substr(end, 2) == "\r\n" ? 2 : 1));
    return line;
}

// A name is matched after lowering but never trimmed, so "Tab" is a tab, but "tab " is unknown.
std::optional<char> SeparatorNamed(const std::string& value) {
    const std::string name = Lower(value);
    if (name == "tab" || name == "\t") return '\t';
    if (name == "comma" || name == ",") return ',';
    if (name == "semicolon" || name == ";") return ';';
    if (name == "space" || name == " ") return ' ';
    if (name == "pipe" || name == "|") return '|';
    if (name == "colon" || name == ":") return ':';
    return std::nullopt;
}

struct Header {
    // Unset when no separator line was read, leaving the separator to be guessed.
    std::optional<char> separator;
    bool html = false;
    std::string columns;            // the raw "#columns:" value
    // Also holds the note type column.
    std::vector<size_t> notFields;  // 0-based
    std::optional<size_t> noteTypeColumn;
    std::string_view body;                        // what follows the header lines
    std::optional<std::string> unknownSeparator;  // as the header names it
};

// Each line is tried on a copy, and data advances only once the line is accepted, so the first
// line that is not a header starts the body.
Header ReadHeader(std::string_view data) {
    Header header;
    data = WithoutBom(data);
    for (;;) {
        std::string_view rest = data;
        const auto line = ParseHeaderLine(TakeLine(rest));
        if (!line || !IsKnownKey(line->key)) break;
        data = rest;
        if (line->key == "separator") {
            header.separator = SeparatorNamed(line->value);
            // An unknown name is kept so ReadAnkiText can refuse the file naming it.
            if (!header.separator) header.unknownSeparator = line->value;
        } else if (line->key == "html") {
            // Any value other than "true", in any case, leaves HTML off.
            header.html = Lower(line->value) == "true";
        } else if (line->key == "columns") {
            header.columns = line->value;
        } else if (std::find(std::begin(kSpecialColumns), std::end(kSpecialColumns), line->key) !=
                   std::end(kSpecialColumns)) {
            // Columns are numbered from 1: "#tags column:3" makes index 2 not a field. atoi gives
            // 0 for text that is not a number, and the check below skips it.
            const int number = std::atoi(line->value.c_str());
            if (number < 1) continue;
            header.notFields.push_back(static_cast<size_t>(number - 1));
            if (line->key == "notetype column") header.noteTypeColumn = static_cast<size_t>(number - 1);
        }
    }
    header.body = data;
    return header;
}

bool IsField(const Header& header, size_t column) {
    return std::find(header.notFields.begin(), header.notFields.end(), column) == header.notFields.end();
}

bool NamesTranscription(const std::u16string& name) {
    return std::any_of(std::begin(kTranscriptionNames), std::end(kTranscriptionNames),
                       [&](std::u16string_view known) { return SameIgnoringCase(name, known); });
}

}  // namespace

// source follows the cell order word, transcription, translation, with -1 for none, so a table of
// at least two columns starts as {0, -1, 1}. Only columns from index 2 on are searched, so a
// transcription never takes the word or the translation.
ColumnMapping FieldMapping(const std::vector<SourceColumn>& columns) {
    ColumnMapping mapping{{columns.empty() ? -1 : 0, -1, columns.size() >= 2 ? 1 : -1}};
    for (size_t column = 2; column < columns.size(); ++column)
        if (NamesTranscription(columns[column].name)) {
            mapping.source[static_cast<size_t>(Column::Transcription)] = static_cast<int>(column);
            return mapping;
        }
    const bool unnamed =
        std::all_of(columns.begin(), columns.end(), [](const SourceColumn& c) { return c.name.empty(); });
    // Three unnamed columns take the third as the transcription; once any column is named, only a
    // matching name sets one.
    if (unnamed && columns.size() == 3) mapping.source[static_cast<size_t>(Column::Transcription)] = 2;
    return mapping;
}

namespace {

std::string QuotedField(std::string field) {
    const bool needsQuotes = field.find_first_of("\t\"\r\n") != std::string::npos || field.starts_with('#') ||
                             field.starts_with(kBom) ||         // else read as a header line, or as the file's mark
                             !HasOnlySingleInnerSpaces(field);  // else squeezed
    if (!needsQuotes) return field;
    std::string quoted = "\"";
    // Inner quotes are doubled: a"b is written as "a""b".
    for (char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The note type most notes name; their fields are the columns. Nothing when the file names none.
std::optional<std::string> CommonNoteType(const Header& header, const SourceTable& parsed) {
    // Without a note type column every row is kept.
    if (!header.noteTypeColumn) return std::nullopt;
    std::map<std::string, size_t> counts;
    for (size_t row = 0; row < parsed.RowCount(); ++row)
        ++counts[std::string(parsed.Cell(row, *header.noteTypeColumn))];
    if (counts.empty()) return std::nullopt;
    // On a tie, max_element keeps the first maximum, and the map is ordered, so the smallest name
    // among the most used wins.
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// The "#columns:" value is parsed as a single row with the body's own delimiter and squeezing.
std::vector<std::u16string> ColumnNames(const Header& header, const ParseOptions& parse) {
    if (header.columns.empty()) return {};
    ParseOptions namesParse = parse;
    namesParse.maxRows = 1;
    const SourceTable namesRow = ReadDelimited(header.columns, namesParse);
    std::vector<std::u16string> names;
    for (size_t column = 0; column < namesRow.columns.size(); ++column)
        names.push_back(FromStore(namesRow.Cell(0, column)));
    return names;
}

}  // namespace

bool HasAnkiTextHeader(std::string_view data) {
    // The BOM is dropped from data before the first line is taken.
    const auto line = ParseHeaderLine(TakeLine(data = WithoutBom(data)));
    return line && IsKnownKey(line->key);
}

SourceTable ReadAnkiText(std::string_view data) {
    SourceTable table;
    const Header header = ReadHeader(data);
    if (header.unknownSeparator) {
        table.failure = {ReadProblem::UnknownSeparator, *header.unknownSeparator};
        return table;
    }
    ParseOptions parse;
    // The separator is guessed only when no "#separator:" line named one.
    parse.delimiter = header.separator.value_or(GuessDelimiter(header.body));
    parse.squeezeUnquoted = !header.html;  // HTML's own blanks are squeezed as it becomes text
    const SourceTable parsed = ReadDelimited(header.body, parse);
    if (parsed.failure) {
        table.failure = parsed.failure;
        return table;
    }
    const std::vector<std::u16string> names = ColumnNames(header, parse);
    // Names may outnumber the data's columns, giving fields with empty cells; both are capped at
    // kMaxColumns.
    const size_t width = std::min(std::max(parsed.columns.size(), names.size()), kMaxColumns);
    std::vector<size_t> fields;
    for (size_t column = 0; column < width; ++column)
        if (IsField(header, column)) fields.push_back(column);
    for (size_t column : fields) table.columns.push_back({column < names.size() ? names[column] : u"", {}});
    const std::optional<std::string> noteType = CommonNoteType(header, parsed);
    std::vector<std::string> sounds;
    for (size_t row = 0; row < parsed.RowCount(); ++row) {
        // Only rows whose note type cell differs from the common one are dropped, and each is
        // counted in otherTypeNotes.
        if (noteType && parsed.Cell(row, *header.noteTypeColumn) != *noteType) {
            ++table.otherTypeNotes;
            continue;
        }
        table.StartRow();
        for (size_t field = 0; field < fields.size(); ++field) {
            const std::string_view cell = parsed.Cell(row, fields[field]);
            if (!header.html) {
                table.AddCell(field, cell);
                continue;
            }
            // Cleared for each cell, so a cell is given only the sounds of its own HTML.
            sounds.clear();
            table.AddCell(field, HtmlToText(cell, &sounds));
            for (const std::string& sound : sounds) table.AddSound(field, sound);
        }
    }
    table.mapping = FieldMapping(table.columns);
    // No column starts as another's transcription.
    table.transcriptionOf.assign(table.columns.size(), -1);
    return table;
}

Exported FormatAnkiText(const std::vector<Entry>& entries) {
    // A fixed header: the tab separator, plain text, and three named columns matching the cells
    // written below.
    Exported text{"#separator:tab\n#html:false\n#columns:Front\tBack\tTranscription\n"};
    for (const Entry& entry : entries) {
        if (entry.IsEmpty()) continue;
        // An entry holding a cell that FitsInText rejects is skipped whole and counted in refused,
        // never written in part.
        if (!std::all_of(entry.cells.begin(), entry.cells.end(), FitsInText)) {
            ++text.refused;
            continue;
        }
        text.bytes += QuotedField(ToStore(entry.Cell(Column::Word))) + '\t' +
                      QuotedField(ToStore(entry.Cell(Column::Translation))) + '\t' +
                      QuotedField(ToStore(entry.Cell(Column::Transcription))) + '\n';
    }
    return text;
}

}  // namespace qrv::editor
