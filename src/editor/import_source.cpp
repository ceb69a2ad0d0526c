/*
 * Recognises an import file's format from its bytes and hands the bytes to the reader for that
 * format, which returns a SourceTable. ReadSource first asks RecogniseFormat, then calls
 * FromPackage, ReadKvtml, ReadAnkiText or FromDelimited. For a misnamed package or binary content
 * it returns a table holding only an error line. FromPackage and FromDelimited build the columns,
 * the rows and the starting column mapping themselves.
 */
#include "editor/import_source.h"

#include "editor/anki_package.h"
#include "editor/anki_text.h"
#include "editor/delimited.h"
#include "editor/html_text.h"
#include "editor/kvtml.h"
#include "platform/text.h"

namespace qrv::editor {

namespace {

// The extension is compared without regard to case, so "WORDS.APKG" counts as a package name.
bool NamedLikePackage(const std::filesystem::path& name) {
    const std::string extension = name.extension().string();
    return SameIgnoringCase(FromStore(extension), u".apkg") || SameIgnoringCase(FromStore(extension), u".colpkg");
}

// The note type's field names become the columns, each field's HTML becomes text, and the starting
// mapping is guessed from the field names.
SourceTable FromPackage(std::string_view bytes) {
    AnkiNotes notes = ReadAnkiPackage(bytes);
    SourceTable table;
    if (!notes.error.empty()) {
        table.error = std::move(notes.error);
        return table;
    }
    for (std::u16string& name : notes.fieldNames) table.columns.push_back({std::move(name), {}});
    for (const std::vector<std::u16string>& fields : notes.notes) {
        std::vector<std::u16string> row;
        row.reserve(fields.size());
        for (const std::u16string& field : fields) row.push_back(HtmlToText(field));
        table.rows.push_back(std::move(row));
    }
    table.mapping = FieldMapping(table.columns);
    // Every column gets -1: no column is tied to a transcription column.
    table.transcriptionOf.assign(table.columns.size(), -1);
    table.otherTypeNotes = notes.otherTypeNotes;
    return table;
}

SourceTable FromDelimited(std::string_view bytes, std::optional<bool> headerRow) {
    ImportOptions options = GuessImportOptions(bytes);
    if (headerRow) options.headerRow = *headerRow;
    ParseOptions parse;
    parse.delimiter = options.delimiter;
    ParsedTable parsed = ParseDelimited(bytes, parse);
    SourceTable table;
    // There is one column per cell of the widest row, so shorter rows still fit.
    for (size_t column = 0; column < parsed.widestRow; ++column) table.columns.push_back({});
    auto rows = parsed.rows.begin();
    // A header row names the columns and is left out of the rows; if the header is shorter than
    // the widest row, the remaining columns stay unnamed.
    if (options.headerRow && rows != parsed.rows.end()) {
        for (size_t column = 0; column < rows->size(); ++column) table.columns[column].name = (*rows)[column];
        ++rows;
    }
    table.rows.assign(std::make_move_iterator(rows), std::make_move_iterator(parsed.rows.end()));
    table.mapping = options.mapping;
    // For example, a guess of column 2 in a one-column file becomes -1, meaning no column.
    for (int& source : table.mapping.source)
        if (source >= static_cast<int>(table.columns.size())) source = -1;  // an empty file has no column
    table.transcriptionOf.assign(table.columns.size(), -1);
    return table;
}

}  // namespace

// The order matters. Zip content wins whatever the name; a package name is tested only after that.
// XML comes before the UTF-8 test because a KVTML file may declare another encoding, which
// ReadKvtml handles.
SourceFormat RecogniseFormat(std::string_view bytes, const std::filesystem::path& name) {
    if (LooksLikeZip(bytes)) return SourceFormat::AnkiPackage;
    if (NamedLikePackage(name)) return SourceFormat::NotAPackage;
    if (LooksLikeXml(bytes)) return SourceFormat::Kvtml;
    if (!LooksLikeUtf8Text(bytes)) return SourceFormat::NotText;
    return HasAnkiTextHeader(bytes) ? SourceFormat::AnkiText : SourceFormat::Delimited;
}

SourceTable ReadSource(std::string_view bytes, const std::filesystem::path& name, std::optional<bool> headerRow) {
    SourceTable failed;
    switch (RecogniseFormat(bytes, name)) {
        case SourceFormat::AnkiPackage: return FromPackage(bytes);
        case SourceFormat::NotAPackage:
            failed.error = "it is named as an Anki package but is not one (not a zip archive)";
            break;
        case SourceFormat::Kvtml: return ReadKvtml(bytes);
        case SourceFormat::NotText:
            failed.error = "it is not text in UTF-8 (a binary file, or text saved as UTF-16)";
            break;
        case SourceFormat::AnkiText: return ReadAnkiText(bytes);
        case SourceFormat::Delimited: return FromDelimited(bytes, headerRow);
    }
    return failed;
}

}  // namespace qrv::editor
