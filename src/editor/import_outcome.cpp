/*
 * Turns an ImportOutcome into the words the window or the command line shows. WordOutcome switches
 * on how the import ended and formats one editor text per failure, naming the source and filling
 * in the values the outcome holds. A read failure's reason comes from Reason, which picks the text
 * for its ReadProblem and passes the failure's detail or number. A finished import is worded by
 * ImportedSummary, which follows the count of imported entries with each non-zero count of what
 * was left out. Named gives a file's name in the window and its quoted full path on the command
 * line.
 */
#include "editor/import_outcome.h"

#include "platform/text.h"

namespace qrv::editor {

namespace {

// Counts and limits reach IntToText as long long.
std::u16string Number(uint64_t value) {
    return IntToText(static_cast<long long>(value));
}

// For "data/words.csv", the window says words.csv and the command line says "data/words.csv",
// quotes included.
std::u16string Named(const std::filesystem::path& file, Teller teller) {
    return teller == Teller::Window ? FromStore(file.filename().string()) : u"\"" + FromStore(file.string()) + u"\"";
}

// The separator goes only between names, so two files read "a.qrv, b.qrv" in the window.
std::u16string NameList(const std::vector<std::filesystem::path>& files, Teller teller) {
    std::u16string list;
    for (const std::filesystem::path& file : files) list += (list.empty() ? u"" : u", ") + Named(file, teller);
    return list;
}

// Each problem has its own text. `detail` carries the reader's words, such as a libxml2 message or
// an encoding name, and `number` carries a line, a count or a limit; some texts take neither.
std::u16string Reason(const ReadFailure& failure, const EditorTexts& texts) {
    const std::u16string detail = FromStore(failure.detail), number = Number(failure.number);
    switch (failure.problem) {
        case ReadProblem::Unreadable: return texts.Format(Text::ReasonUnreadable, {detail});
        case ReadProblem::NotAFile: return texts(Text::ReasonNotAFile);
        case ReadProblem::TooLarge: return texts.Format(Text::ReasonTooLarge, {number});
        case ReadProblem::NotText: return texts(Text::ReasonNotText);
        case ReadProblem::InvalidUtf8: return texts.Format(Text::ReasonInvalidUtf8, {number});
        case ReadProblem::TooManyColumns: return texts.Format(Text::ReasonTooManyColumns, {number});
        case ReadProblem::UnknownSeparator: return texts.Format(Text::ReasonUnknownSeparator, {detail});
        case ReadProblem::NotAPackage: return texts(Text::ReasonNotAPackage);
        case ReadProblem::DamagedZip: return texts.Format(Text::ReasonDamagedZip, {detail});
        case ReadProblem::NoCollection: return texts(Text::ReasonNoCollection);
        case ReadProblem::CollectionTooLarge: return texts.Format(Text::ReasonCollectionTooLarge, {number});
        case ReadProblem::NotZstd: return texts(Text::ReasonNotZstd);
        case ReadProblem::DamagedZstd: return texts.Format(Text::ReasonDamagedZstd, {detail});
        case ReadProblem::NotSqlite: return texts(Text::ReasonNotSqlite);
        case ReadProblem::DamagedCollection: return texts.Format(Text::ReasonDamagedCollection, {detail});
        case ReadProblem::UnusualNotes: return texts(Text::ReasonUnusualNotes);
        case ReadProblem::SqliteLimit: return texts.Format(Text::ReasonSqliteLimit, {detail});
        case ReadProblem::OnlyPlaceholder: return texts(Text::ReasonOnlyPlaceholder);
        case ReadProblem::InvalidUtf8InNote: return texts.Format(Text::ReasonInvalidUtf8InNote, {number});
        case ReadProblem::NotWellFormed: return texts.Format(Text::ReasonNotWellFormed, {number, detail});
        case ReadProblem::OutsideDtd: return texts(Text::ReasonOutsideDtd);
        case ReadProblem::Entities: return texts(Text::ReasonEntities);
        case ReadProblem::NotKvtml: return texts(Text::ReasonNotKvtml);
        case ReadProblem::NoLanguages: return texts(Text::ReasonNoLanguages);
        case ReadProblem::UnknownEncoding: return texts.Format(Text::ReasonUnknownEncoding, {detail});
        case ReadProblem::NotInEncoding: return texts.Format(Text::ReasonNotInEncoding, {number, detail});
        // These two have no reason to give and yield empty text; WordOutcome asks for a reason
        // only when the read failed.
        case ReadProblem::Cancelled:
        case ReadProblem::None: break;
    }
    return {};
}

// Every failure is marked failed, so the caller knows nothing was imported.
OutcomeWords Failed(std::u16string text) {
    return {std::move(text), true};
}

}  // namespace

// The imported count is the size of sourceRows, which holds one element per entry. With 2 entries
// and 1 incomplete row the summary has two clauses joined by "; " and ends in ".".
std::u16string ImportedSummary(const ImportOutcome& outcome, const EditorTexts& texts) {
    const MappedRows& rows = outcome.rows;
    std::u16string summary = texts.Count(Text::ImportedEntries, rows.sourceRows.size());
    // A zero count adds nothing, so an import that left nothing out is a single clause.
    const auto add = [&](Text text, size_t count, std::initializer_list<std::u16string> arguments = {}) {
        if (count > 0) summary += u"; " + texts.Count(text, count, arguments);
    };
    add(Text::LeftOutIncomplete, rows.incomplete);
    add(Text::SkippedEmptyRows, rows.emptyRows);
    add(Text::LeftOutNul, rows.unwritable);
    // The limit is told in KiB: 16384 >> 10 gives 16.
    add(Text::LeftOutTooLong, rows.tooLong, {Number(kMaxCellBytes >> 10)});
    // Rows lacking a chosen column and notes the package reader dropped itself are both of another
    // note type, so they are told as one count.
    add(Text::LeftOutOtherType, rows.lackingFields + outcome.otherTypeNotes);
    add(Text::JoinedLineBreaks, rows.joinedLineBreaks);
    return summary + u".";
}

// Both names are worked out up front because most of the failure texts need the source and some
// also need the base.
OutcomeWords WordOutcome(const ImportOutcome& outcome, const EditorTexts& texts, Teller teller) {
    const std::u16string source = Named(outcome.source, teller);
    const std::u16string base = Named(outcome.destination.base, teller);
    using End = ImportOutcome::End;
    switch (outcome.end) {
        case End::Done: return {ImportedSummary(outcome, texts), false};
        // Empty text and not failed: a cancelled import says nothing.
        case End::Cancelled: return {};
        case End::ReadFailed: return Failed(texts.Format(Text::ImportFailed, {source, Reason(outcome.failure, texts)}));
        case End::UnknownColumn:
            return Failed(texts.Format(Text::UnknownColumn,
                                       {source, FromStore(outcome.unknownColumn), FromStore(outcome.columns)}));
        case End::NothingToImport:
            // When the chosen translation column was empty in every row, the message names that
            // column, which tells more than the general text.
            if (!outcome.translationColumn.empty())
                return Failed(texts.Format(Text::EmptyTranslationColumn, {source, outcome.translationColumn}));
            return Failed(texts.Format(Text::NothingToImport, {source}));
        case End::OutputIsInput: return Failed(texts.Format(Text::OutputIsInput, {source, base}));
        case End::NotABaseName: return Failed(texts.Format(Text::NotABaseName, {source, base}));
        // Only the command-line text can mention --force, matching the Teller rule.
        case End::WouldReplace:
            return Failed(texts.Format(teller == Teller::Window ? Text::WouldReplace : Text::WouldReplaceForce,
                                       {source, NameList(outcome.existing, teller)}));
        case End::WriteFailed:
            return Failed(texts.Format(Text::WriteFailed,
                                       {source, Named(outcome.failedFile, teller), FromStore(outcome.reason)}));
    }
    // Reached only for a value outside the enum; the result then says nothing.
    return {};
}

// No refusals give an empty string, so the caller can skip the message.
std::u16string ExportRefusal(size_t refused, std::u16string_view format, const EditorTexts& texts) {
    return refused == 0 ? std::u16string() : texts.Count(Text::ExportRefused, refused, {std::u16string(format)});
}

}  // namespace qrv::editor
