/*
 * Drives an import from a file's bytes to either rows for a table or a set of base files on disk.
 * Import reads the file under a size cap, RecogniseFormat picks a reader, and ReadSource builds a
 * SourceTable. The ImportChoices callbacks supply delimiter options, the column mapping and the
 * destination, and any of them can stop the run. MapRows turns source rows into entries through
 * EntryOf and counts each reason a row is skipped; WriteBases then writes the kept rows as parts.
 * The ImportOutcome carries the end reached and the data later steps need.
 */
#include "editor/import.h"

#include <algorithm>

#include "editor/anki_package.h"
#include "editor/anki_text.h"
#include "editor/base_io.h"
#include "editor/base_parts.h"
#include "editor/kvtml.h"
#include "platform/program_files.h"
#include "platform/text.h"

namespace qrv::editor {

namespace {

bool HasExtension(const std::filesystem::path& name, std::u16string_view extension) {
    return SameIgnoringCase(FromStore(name.extension().string()), extension);
}

bool NamedLikePackage(const std::filesystem::path& name) {
    return HasExtension(name, u".apkg") || HasExtension(name, u".colpkg");
}

// Maps a file-loading problem to a read failure. The size limit is reported in MiB, as
// kMaxImportBytes shifted right by 20.
ReadFailure FileFailure(const FileContents& contents) {
    switch (contents.problem) {
        case LoadProblem::Unreadable: return {ReadProblem::Unreadable, contents.reason};
        case LoadProblem::TooLarge: return {ReadProblem::TooLarge, {}, kMaxImportBytes >> 20};
        case LoadProblem::Binary: return {ReadProblem::NotText, {}, 0};
        case LoadProblem::NotAFile: return {ReadProblem::NotAFile, {}, 0};
        case LoadProblem::None: break;
    }
    return {};
}

// Line breaks become single spaces, a cell being one line of the base; true when there were any.
bool JoinLineBreaks(std::u16string& cell) {
    if (!HoldsLineBreak(cell)) return false;
    std::u16string joined;
    for (size_t i = 0; i < cell.size(); ++i) {
        const bool lineEnd = cell[i] == u'\r' || cell[i] == u'\n';
        // A "\r\n" pair yields one space, not two: its '\r' is skipped and the '\n' becomes the
        // space. Example: "a\r\nb\rc" becomes "a b c".
        if (lineEnd && cell[i] == u'\r' && i + 1 < cell.size() && cell[i + 1] == u'\n') continue;
        joined += lineEnd ? u' ' : cell[i];
    }
    cell = std::move(joined);
    return true;
}

// Tells apart the two reasons EntryOf refuses a row: a NUL byte in a mapped cell, or else a cell
// over kMaxCellBytes.
bool RowHoldsNul(const SourceTable& table, const ColumnMapping& mapping, size_t row) {
    return std::any_of(mapping.source.begin(), mapping.source.end(), [&](int source) {
        return source >= 0 && table.Cell(row, static_cast<size_t>(source)).find('\0') != std::string_view::npos;
    });
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    // equivalent needs both paths to exist. The canonical comparison also catches a part that does
    // not exist yet but names the same place as the source. Failures land in error rather than
    // throwing.
    return std::filesystem::equivalent(a, b, error) ||
           std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

// The files of that name there are, links and folders among them.
std::vector<std::filesystem::path> Existing(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::filesystem::path> existing;
    for (const std::filesystem::path& path : paths) {
        std::error_code error;
        // symlink_status does not follow links, so a dangling link still counts as a file that
        // would be replaced.
        if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) existing.push_back(path);
    }
    return existing;
}

void WriteBases(ImportOutcome& outcome, const ColumnMapping& mapping, ImportChoices& choices) {
    const std::filesystem::path& base = outcome.destination.base;
    // Refused before any part path is built or any file written.
    if (!HasExtension(base, FromStore(kBaseExtension))) {
        outcome.end = ImportOutcome::End::NotABaseName;
        return;
    }
    const std::vector<uint32_t>& rows = outcome.rows.sourceRows;
    const std::vector<std::filesystem::path> paths = PartPaths(base, rows.size());
    // Stops if any part path names the source file, so the source is never written over.
    if (std::any_of(paths.begin(), paths.end(), [&](const auto& path) { return SameFile(path, outcome.source); })) {
        outcome.end = ImportOutcome::End::OutputIsInput;
        return;
    }
    outcome.existing = Existing(paths);
    // Existing files are listed in the outcome, and the run stops unless choices agrees to replace
    // them.
    if (!outcome.existing.empty() && !choices.MayReplace(outcome.existing)) {
        outcome.end = ImportOutcome::End::WouldReplace;
        return;
    }
    // Made a part at a time, so that a long import never holds all its entries at once.
    WrittenParts written = WriteBaseParts(base, rows.size(), [&](size_t first, size_t last) {
        std::vector<Entry> entries;
        size_t joined = 0;
        // Rows here already passed MapRows with this table and mapping, so EntryOf returns an
        // entry for each. The count of joined line breaks is not used here.
        for (size_t at = first; at < last; ++at) entries.push_back(*EntryOf(*outcome.table, mapping, rows[at], joined));
        return entries;
    });
    // A non-empty reason marks failure; the failed file and the reason go to the outcome.
    if (!written.reason.empty()) {
        outcome.end = ImportOutcome::End::WriteFailed;
        outcome.failedFile = std::move(written.failed);
        outcome.reason = std::move(written.reason);
        return;
    }
    outcome.written = std::move(written.parts);
    outcome.end = ImportOutcome::End::Done;
}

}  // namespace

// Content is tested before the name. A zip is read as an Anki package whatever its extension,
// while a .apkg or .colpkg name without zip content is refused rather than read as text. The
// remaining checks go XML, then UTF-8 text, then the Anki text header.
SourceFormat RecogniseFormat(std::string_view bytes, const std::filesystem::path& name) {
    if (LooksLikeZip(bytes)) return SourceFormat::AnkiPackage;
    if (NamedLikePackage(name)) return SourceFormat::NotAPackage;
    if (LooksLikeXml(bytes)) return SourceFormat::Kvtml;
    if (!LooksLikeUtf8Text(bytes)) return SourceFormat::NotText;
    return HasAnkiTextHeader(bytes) ? SourceFormat::AnkiText : SourceFormat::Delimited;
}

SourceTable ReadSource(SourceFormat format, std::string_view bytes, const ImportOptions& options,
                       const ProgressReport& progress) {
    SourceTable failed;
    switch (format) {
        case SourceFormat::AnkiPackage: return ReadAnkiPackage(bytes);
        case SourceFormat::Kvtml: return ReadKvtml(bytes);
        case SourceFormat::AnkiText: return ReadAnkiText(bytes);
        case SourceFormat::Delimited: {
            ParseOptions parse;
            parse.delimiter = options.delimiter;
            parse.headerRow = options.headerRow;
            SourceTable table = ReadDelimited(bytes, parse, progress);
            table.mapping = options.mapping;
            // Mapped column numbers beyond the columns actually read are cleared to -1, so a
            // mapping kept from another file never points past a row.
            for (int& source : table.mapping.source)
                if (source >= static_cast<int>(table.columns.size())) source = -1;
            return table;
        }
        case SourceFormat::NotAPackage: failed.failure.problem = ReadProblem::NotAPackage; break;
        case SourceFormat::NotText: failed.failure.problem = ReadProblem::NotText; break;
    }
    return failed;
}

// Each source row ends in one bucket. It is lackingFields when a mapped column is absent,
// unwritable or tooLong when EntryOf refuses it, emptyRows, incomplete unless keepIncomplete is
// set, or else kept. Kept rows record their source index, and entries are stored only when
// storeEntries is set.
MappedRows MapRows(const SourceTable& table, const ColumnMapping& mapping, bool keepIncomplete, bool storeEntries) {
    MappedRows mapped;
    const int translation = mapping.source[static_cast<size_t>(Column::Translation)];
    for (size_t row = 0; row < table.RowCount(); ++row) {
        const bool hasColumns = std::all_of(mapping.source.begin(), mapping.source.end(), [&](int source) {
            return source < 0 || table.HasColumn(row, static_cast<size_t>(source));
        });
        if (!hasColumns) {
            ++mapped.lackingFields;
            continue;
        }
        // Any row with a translation clears translationEmpty, even a row that is skipped later.
        if (translation >= 0 && !table.Cell(row, static_cast<size_t>(translation)).empty())
            mapped.translationEmpty = false;
        size_t joined = 0;
        const std::optional<Entry> entry = EntryOf(table, mapping, row, joined);
        if (!entry) {
            ++(RowHoldsNul(table, mapping, row) ? mapped.unwritable : mapped.tooLong);
            continue;
        }
        if (entry->IsEmpty()) {
            ++mapped.emptyRows;
            continue;
        }
        if (entry->IsIncomplete() && !keepIncomplete) {
            ++mapped.incomplete;
            continue;
        }
        mapped.joinedLineBreaks += joined;
        if (storeEntries) mapped.entries.push_back(std::move(*entry));
        mapped.sourceRows.push_back(static_cast<uint32_t>(row));
    }
    return mapped;
}

std::optional<Entry> EntryOf(const SourceTable& table, const ColumnMapping& mapping, size_t row, size_t& joined) {
    Entry entry;
    for (size_t cell = 0; cell < static_cast<size_t>(kColumns); ++cell) {
        const int source = mapping.source[cell];
        if (source < 0) continue;
        const std::string_view text = table.Cell(row, static_cast<size_t>(source));
        if (text.find('\0') != std::string_view::npos || text.size() > kMaxCellBytes) return std::nullopt;
        entry.cells[cell] = FromStore(text);
        if (JoinLineBreaks(entry.cells[cell])) ++joined;
    }
    return entry;
}

ImportOutcome Import(const ImportRequest& request, ImportChoices& choices) {
    ImportOutcome outcome;
    outcome.source = request.source;
    FileContents contents = ReadWholeFile(request.source, kMaxImportBytes);
    if (contents.problem != LoadProblem::None) {
        outcome.end = ImportOutcome::End::ReadFailed;
        outcome.failure = FileFailure(contents);
        return outcome;
    }
    // The bytes are shared, so the outcome and later steps can keep them after Import returns.
    const auto bytes = std::make_shared<const std::string>(std::move(contents.data));
    outcome.bytes = bytes;
    outcome.format = RecogniseFormat(*bytes, request.source);
    ImportOptions options;
    if (outcome.format == SourceFormat::Delimited) {
        const std::optional<ImportOptions> chosen = choices.DelimitedOptions(*bytes, GuessImportOptions(*bytes));
        // Without options, the outcome goes back with end as ImportOutcome initialises it.
        if (!chosen) return outcome;
        options = *chosen;
    }
    auto table = std::make_shared<SourceTable>(ReadSource(outcome.format, *bytes, options, request.progress));
    outcome.table = table;
    if (table->failure) {
        outcome.end = table->failure.problem == ReadProblem::Cancelled ? ImportOutcome::End::Cancelled
                                                                       : ImportOutcome::End::ReadFailed;
        outcome.failure = table->failure;
        return outcome;
    }
    outcome.otherTypeNotes = table->otherTypeNotes;
    const ImportChoices::Columns columns = choices.ChooseColumns(*table, table->mapping, outcome.format);
    if (!columns.unknown.empty()) {
        outcome.end = ImportOutcome::End::UnknownColumn;
        outcome.unknownColumn = columns.unknown;
        outcome.columns = ColumnList(*table);
        return outcome;
    }
    if (!columns.mapping) return outcome;
    // Incomplete rows are kept only for delimited sources, and only when the request asks for it.
    const bool keepIncomplete = request.keepIncomplete && outcome.format == SourceFormat::Delimited;
    // The first pass only counts and records source rows, without storing entries, so the
    // destination can be chosen from the row count.
    outcome.rows = MapRows(*table, *columns.mapping, keepIncomplete, false);
    if (outcome.rows.sourceRows.empty()) {
        const int translation = columns.mapping->source[static_cast<size_t>(Column::Translation)];
        if (outcome.rows.translationEmpty && translation >= 0) {
            const std::u16string& name = table->columns[static_cast<size_t>(translation)].name;
            // When the mapped translation column was empty in every row, the outcome names it by
            // its header or by its 1-based number. Example: column index 2 without a name gives
            // "3".
            outcome.translationColumn = name.empty() ? IntToText(translation + 1) : name;
        }
        outcome.end = ImportOutcome::End::NothingToImport;
        return outcome;
    }
    outcome.destination = choices.ChooseDestination(outcome.rows.sourceRows.size());
    switch (outcome.destination.kind) {
        case Destination::Kind::Cancel: return outcome;
        case Destination::Kind::NewBase:
        case Destination::Kind::OpenBase:
            // A table destination needs the entries themselves, so the rows are mapped again with
            // storeEntries at its default. The Bases path leaves them unstored, and WriteBases
            // rebuilds entries a part at a time.
            outcome.rows = MapRows(*table, *columns.mapping, keepIncomplete);
            outcome.end = ImportOutcome::End::Done;
            break;
        case Destination::Kind::Bases: WriteBases(outcome, *columns.mapping, choices); break;
    }
    return outcome;
}

}  // namespace qrv::editor
