/*
 * Holds the state of the base being edited and turns each command into user dialogs, file reads
 * and writes, or undoable table changes. File commands go through EditorShell for every question
 * and message, and store the opened or saved base as an absolute path in file_, which RememberBase
 * writes to the editor's settings file. Edits never change table_ directly: each becomes TableEdit
 * steps pushed onto EditHistory by Apply. Modified() comes from the history's clean state, which
 * SaveTo sets after a write. Only Replace splices the table directly, and it clears the history so
 * undo cannot reach into the previous base.
 */
#include "editor/editor.h"

#include <algorithm>

#include "editor/anki_text.h"
#include "editor/base_parts.h"
#include "editor/import_source.h"
#include "editor/kvtml.h"
#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/program_files.h"
#include "platform/text.h"
#include "sound/sounds_folder.h"

namespace qrv::editor {

namespace {

constexpr const char* kSection = "Editor";
constexpr const char* kLastBaseKey = "Last base";
// The import size cap: 256 shifted left by 20 is 268,435,456 bytes (256 MiB); ImportFrom refuses
// larger files through ReadWholeFile.
constexpr std::uintmax_t kMaxImportBytes = 256u << 20;

// Folds each UTF-16 unit on its own, so Find compares the folded text of both the query and each
// cell.
std::u16string Folded(std::u16string text) {
    std::transform(text.begin(), text.end(), text.begin(), FoldCase);
    return text;
}

std::u16string NameOf(const std::filesystem::path& file) {
    return FromStore(file.filename().string());
}

std::u16string Number(long long value) {
    return IntToText(value);
}

// Sorted indexes as blocks of neighbouring rows.
std::vector<RowRange> Blocks(const std::vector<int>& rows) {
    // Needs ascending input, because a row only extends the last block when it is exactly one past
    // that block's end. For example, {2, 3, 4, 7} gives blocks 2..4 and 7..7.
    std::vector<RowRange> blocks;
    for (int row : rows) {
        if (!blocks.empty() && blocks.back().last + 1 == row)
            blocks.back().last = row;
        else
            blocks.push_back({row, row});
    }
    return blocks;
}

}  // namespace

std::filesystem::path EditorSettingsFile(const std::filesystem::path& programFolder) {
    return programFolder / kEditorSettingsFile;
}

Editor::Editor(EditorEnvironment environment, EntryTable& table, EditHistory& history)
    : env_(environment), table_(table), history_(history) {}

std::u16string Editor::DisplayName() const {
    return file_.empty() ? env_.texts(Text::Untitled) : NameOf(file_);
}

std::u16string Editor::WindowTitle() const {
    return DisplayName() + (Modified() ? u"*" : u"") + u" - " + env_.texts(Text::AppTitle);
}

std::u16string Editor::EntryStatus(int currentRow) const {
    // Shown 1-based, and as 0 when the current row is outside the table. For example, row 4 of 10
    // reads as 5 of 10, and row -1 as 0 of 10.
    const int shown = currentRow >= 0 && currentRow < table_.Size() ? currentRow + 1 : 0;
    return env_.texts.Format(Text::EntryOfCount, {Number(shown), Number(table_.Size())});
}

CellMark Editor::Mark(int row, int column) const {
    if (row < 0 || row >= table_.Size() || column < 0 || column >= kColumns) return CellMark::None;
    const Entry& entry = table_.Row(row);
    // An undecodable cell outranks a missing one, so a cell carries at most one mark.
    if (entry.undecodable[static_cast<size_t>(column)]) return CellMark::Undecodable;
    const bool needed = column == static_cast<int>(Column::Word) || column == static_cast<int>(Column::Translation);
    // Only word and translation can be Missing, and only when the entry as a whole is incomplete
    // and this very cell is empty.
    if (needed && entry.IsIncomplete() && entry.cells[static_cast<size_t>(column)].empty()) return CellMark::Missing;
    return CellMark::None;
}

std::u16string Editor::Hint(int row, int column) const {
    switch (Mark(row, column)) {
        case CellMark::Undecodable: return env_.texts(Text::UndecodableHint);
        case CellMark::Missing: return env_.texts(Text::IncompleteHint);
        case CellMark::None: break;
    }
    // The beyond-limit hint shows only on cells that carry no mark.
    return BeyondTrainerLimit(row) ? env_.texts(Text::BeyondLimitHint) : u"";
}

void Editor::Start(const std::optional<std::filesystem::path>& file) {
    // A file that is passed in is opened even if that fails; the last base is not tried as a
    // fallback.
    if (file) {
        OpenFile(*file);
        return;
    }
    const IniFile settings(EditorSettingsFile(env_.programFolder));
    const std::string last = settings.ReadString(kSection, kLastBaseKey, "");
    std::error_code error;
    // The error_code overload keeps a stale or broken remembered path from throwing. If nothing is
    // opened, the table stays as it was.
    if (!last.empty() && std::filesystem::is_regular_file(last, error)) OpenFile(last);
}

bool Editor::ConfirmDiscardChanges() {
    if (!Modified()) return true;
    switch (env_.shell.AskSaveChanges(env_.texts.Format(Text::AskSaveChanges, {DisplayName()}))) {
        // Save can be cancelled or can fail; either way the caller's close or open is then
        // abandoned.
        case SaveAnswer::Save: return Save();
        case SaveAnswer::Discard: return true;
        case SaveAnswer::Cancel: break;
    }
    return false;
}

bool Editor::MayClose() {
    return ConfirmDiscardChanges();
}

void Editor::Replace(std::vector<Entry> entries, std::filesystem::path file) {
    // Bypasses Apply on purpose: loading a base is not an undoable edit.
    table_.Splice(0, table_.Size(), std::move(entries));
    history_.Clear();
    file_ = std::move(file);
    soundsOf_.reset();  // a base opened again may have new recordings
}

// A recording is found by the entry's word and translation as they are now: one tied to an entry whose
// word or translation was edited since no longer belongs to it.
std::optional<std::filesystem::path> Editor::RecordingOf(int row) const {
    if (file_.empty() || row < 0 || row >= table_.Size()) return std::nullopt;
    const std::filesystem::path folder = sound::SoundsFolder(file_);
    // The sound index is read lazily on the first query for this file and reused after that.
    // Replace resets soundsOf_, so reopening the same path reads the index again.
    if (soundsOf_ != file_) {
        sounds_ = sound::ReadSoundIndex(folder);
        soundsOf_ = file_;
    }
    const Entry& entry = table_.Row(row);
    const std::string word = ToStore(entry.cells[static_cast<size_t>(Column::Word)]);
    const std::string translation = ToStore(entry.cells[static_cast<size_t>(Column::Translation)]);
    // The word side is tried first, and the first tied sound found wins.
    for (const sound::Side side : {sound::Side::Word, sound::Side::Translation})
        if (auto file = sound::TiedSound(folder, sounds_, side, word, translation)) return file;
    return std::nullopt;
}

bool Editor::HasRecording(int row) const {
    return RecordingOf(row).has_value();
}

void Editor::PlayRecording(int row) {
    const std::optional<std::filesystem::path> recording = RecordingOf(row);
    if (!recording) return env_.shell.ShowStatus(env_.texts(Text::NoRecording));
    if (auto failure = env_.shell.PlaySound(*recording))
        env_.shell.ShowStatus(env_.texts.Format(Text::CannotPlay, {FromStore(*failure)}));
}

bool Editor::NewBase() {
    if (!ConfirmDiscardChanges()) return false;
    Replace({}, {});
    return true;
}

bool Editor::OpenBase() {
    if (!ConfirmDiscardChanges()) return false;
    const auto chosen = env_.shell.OpenFileDialog(env_.programFolder / kBasesFolder, env_.texts(Text::BaseFilter));
    // A cancelled dialog yields false without touching the table.
    return chosen && OpenFile(*chosen);
}

std::u16string Editor::ProblemText(const LoadedBase& loaded, const std::filesystem::path& file) const {
    switch (loaded.problem) {
        case LoadProblem::Unreadable:
            return env_.texts.Format(Text::OpenFailed, {NameOf(file), FromStore(loaded.reason)});
        case LoadProblem::TooLarge: return env_.texts.Format(Text::TooLarge, {NameOf(file)});
        case LoadProblem::Binary:
        // Binary content and a path that is not a regular file get the same "not a base" message.
        case LoadProblem::NotAFile: return env_.texts.Format(Text::NotABase, {NameOf(file)});
        case LoadProblem::None: break;
    }
    return {};
}

bool Editor::OpenFile(const std::filesystem::path& file) {
    LoadedBase loaded = LoadBaseFile(file);
    // On any load problem, the table, the history and file_ stay untouched.
    if (loaded.problem != LoadProblem::None) {
        env_.shell.MessageBox(ProblemText(loaded, file), BoxIcon::Error);
        return false;
    }
    // Made absolute so that later saves and the remembered path do not depend on the working
    // directory.
    const std::filesystem::path absolute = std::filesystem::absolute(file);
    // Replace must come before RememberBase, which writes file_. It must also come before
    // ReportLoadNotes, whose message uses table_.Size() as the count of entries loaded.
    Replace(std::move(loaded.entries), absolute);
    RememberBase();
    ReportLoadNotes(loaded, file);
    return true;
}

void Editor::ReportLoadNotes(const LoadedBase& loaded, const std::filesystem::path& file) {
    if (loaded.linesNotLoaded > 0)
        env_.shell.MessageBox(env_.texts.Format(Text::LinesNotLoaded,
                                                {NameOf(file), Number(table_.Size()), Number(loaded.linesNotLoaded)}),
                              BoxIcon::Warning);
    if (loaded.undecodableLines > 0)
        env_.shell.MessageBox(env_.texts.Format(Text::UndecodableLoaded, {Number(loaded.undecodableLines)}),
                              BoxIcon::Warning);
}

void Editor::RememberBase() const {
    try {
        // Writes whatever file_ holds; only a write error of the ini file is caught.
        IniFile(EditorSettingsFile(env_.programFolder)).WriteString(kSection, kLastBaseKey, file_.string());
    } catch (const IniWriteError&) {
        // Only a convenience for the next start; the base itself is safe.
    }
}

bool Editor::Save() {
    return file_.empty() ? SaveAs() : SaveTo(file_);
}

bool Editor::SaveAs() {
    const std::filesystem::path suggested =
        file_.empty() ? env_.programFolder / kBasesFolder / (ToStore(env_.texts(Text::Untitled)) + kBaseExtension)
                      : file_;
    const auto chosen = env_.shell.SaveFileDialog(suggested, env_.texts(Text::BaseFilter));
    return chosen && SaveTo(*chosen);
}

void Editor::DropEmptyEntries() {
    std::vector<int> empty;
    // Rows are collected in ascending order, as Blocks requires. Because the drop goes through
    // DeleteRows, it is an undoable step, taken before SaveTo marks the history clean.
    for (int row = 0; row < table_.Size(); ++row)
        if (table_.Row(row).IsEmpty()) empty.push_back(row);
    DeleteRows(empty);
}

bool Editor::SaveTo(const std::filesystem::path& file) {
    // Both confirmations come before anything is dropped or written, so cancelling leaves the
    // table exactly as it was.
    const SaveCheck check = CheckBeforeSave(table_.Rows());
    if (check.overTrainerLimit() &&
        !env_.shell.Confirm(env_.texts.Format(Text::OverTrainerLimit, {Number(check.entriesWritten)}),
                            env_.texts(Text::SaveAnyway)))
        return false;
    // The file's own bytes of those lines would be gone for good: a base in a legacy code page, say.
    if (check.undecodableCells > 0 &&
        !env_.shell.Confirm(env_.texts.Format(Text::UndecodableSaved, {Number(check.undecodableCells)}),
                            env_.texts(Text::SaveAnyway)))
        return false;
    if (check.emptyEntries > 0) {
        env_.shell.MessageBox(env_.texts.Format(Text::EmptyEntriesDropped, {Number(check.emptyEntries)}),
                              BoxIcon::Information);
        // Dropped before serializing, so the written file holds no empty entries.
        DropEmptyEntries();
    }
    // A present result is the failure text; on failure file_ keeps its old path and the history
    // stays unclean.
    if (const auto failure = WriteFileAtomically(file, SerializeBase(BaseCells(table_.Rows())))) {
        env_.shell.MessageBox(env_.texts.Format(Text::SaveFailed, {NameOf(file), FromStore(*failure)}), BoxIcon::Error);
        return false;
    }
    // Updated only after a successful write, so a Save As that fails keeps the current file name.
    file_ = std::filesystem::absolute(file);
    history_.SetClean();
    RememberBase();
    return true;
}

bool Editor::ImportFile() {
    // Starts in the base's own folder, or in the program folder for an untitled base.
    const std::filesystem::path folder = file_.empty() ? env_.programFolder : file_.parent_path();
    const auto chosen = env_.shell.OpenFileDialog(folder, env_.texts(Text::ImportFilter));
    return chosen && ImportFrom(*chosen);
}

// CSV and TSV through their own preview (delimiter, header row); word lists and decks through the choice
// of their fields. Nothing when cancelled or refused.
std::optional<std::vector<Entry>> Editor::ReadImport(const std::filesystem::path& file, const std::string& bytes) {
    // There are three paths. Text that is not UTF-8 is refused. Delimited text gets the options
    // preview, seeded with GuessImportOptions. Anything else is read as a source table, and the
    // user picks its columns.
    const SourceFormat format = RecogniseFormat(bytes, file);
    if (format == SourceFormat::NotText) {
        env_.shell.MessageBox(env_.texts.Format(Text::NotUtf8Text, {NameOf(file)}), BoxIcon::Error);
        return std::nullopt;
    }
    if (format == SourceFormat::Delimited) {
        const auto options = env_.shell.AskImportOptions(NameOf(file), bytes, GuessImportOptions(bytes));
        if (!options) return std::nullopt;
        const ProgressReport progress = env_.shell.BeginProgress(env_.texts.Format(Text::Importing, {NameOf(file)}));
        ImportResult imported = ImportDelimited(bytes, *options, progress);
        // Called before the cancelled check, so the progress display closes whether the job
        // finished or was stopped.
        env_.shell.EndProgress();
        if (imported.cancelled) return std::nullopt;
        env_.shell.ShowStatus(
            env_.texts.Format(Text::Imported, {Number(static_cast<long long>(imported.entries.size())),
                                               Number(imported.skippedEmptyRows), Number(imported.joinedLineBreaks)}));
        return std::move(imported.entries);
    }
    const SourceTable table = ReadSource(bytes, file);
    if (!table.error.empty()) {
        env_.shell.MessageBox(env_.texts.Format(Text::ImportFailed, {NameOf(file), FromStore(table.error)}),
                              BoxIcon::Error);
        return std::nullopt;
    }
    const auto mapping = env_.shell.AskSourceColumns(NameOf(file), table);
    if (!mapping) return std::nullopt;
    TableImport imported = ImportTable(table, *mapping);
    std::u16string status = env_.texts.Format(
        Text::ImportedLeftOut, {Number(static_cast<long long>(imported.entries.size())), Number(imported.leftOut)});
    // The count of notes of other types is appended to the status only when there are some.
    if (table.otherTypeNotes > 0)
        status +=
            u" " + env_.texts.Format(Text::OtherTypeNotes, {Number(static_cast<long long>(table.otherTypeNotes))});
    env_.shell.ShowStatus(status);
    return std::move(imported.entries);
}

// Asked first; the parts go beside the base the user names, and the table stays as it was.
bool Editor::WroteAsParts(const std::filesystem::path& file, const std::vector<Entry>& entries) {
    // Returns false only when the user declines writing parts, so the caller then imports into the
    // table. It returns true once the user agrees, even if the save dialog is then cancelled, and
    // the table is left alone in that case.
    const std::vector<std::filesystem::path> planned = PartPaths(file, entries.size());
    const std::u16string stem = FromStore(file.stem().string());
    if (!env_.shell.Confirm(
            env_.texts.Format(Text::AskWriteParts, {NameOf(file), Number(static_cast<long long>(entries.size())),
                                                    Number(static_cast<long long>(planned.size())), stem}),
            env_.texts(Text::WriteParts)))
        return false;
    // Parts are proposed in the base's folder, or in the bases folder for an untitled base, named
    // after the imported file's stem.
    const std::filesystem::path folder = file_.empty() ? env_.programFolder / kBasesFolder : file_.parent_path();
    const auto chosen =
        env_.shell.SaveFileDialog(folder / (file.stem().string() + kBaseExtension), env_.texts(Text::BaseFilter));
    if (!chosen) return true;
    const WrittenParts written = WriteBaseParts(*chosen, entries);
    std::u16string names;
    // Names are joined with ", ". Parts written before an error are still listed alongside the
    // error message.
    for (const std::filesystem::path& part : written.parts) names += (names.empty() ? u"" : u", ") + NameOf(part);
    if (!written.error.empty()) env_.shell.MessageBox(FromStore(written.error), BoxIcon::Error);
    if (!names.empty()) env_.shell.ShowStatus(env_.texts.Format(Text::PartsWritten, {names}));
    return true;
}

bool Editor::ImportFrom(const std::filesystem::path& file) {
    // Capped at kMaxImportBytes. A read problem is turned into a LoadedBase only to reuse
    // ProblemText for the message.
    const FileContents contents = ReadWholeFile(file, kMaxImportBytes);
    if (contents.problem != LoadProblem::None) {
        LoadedBase failed;
        failed.problem = contents.problem;
        failed.reason = contents.reason;
        env_.shell.MessageBox(ProblemText(failed, file), BoxIcon::Error);
        return false;
    }
    std::optional<std::vector<Entry>> entries = ReadImport(file, contents.data);
    if (!entries) return false;
    if (entries->empty()) {
        env_.shell.MessageBox(env_.texts.Format(Text::NothingToImport, {NameOf(file)}), BoxIcon::Information);
        return false;
    }
    // More entries than the trainer takes are offered as separate part files. If the user accepts,
    // nothing enters the table and the import reports false.
    if (entries->size() > static_cast<size_t>(kTrainerEntries) && WroteAsParts(file, *entries)) return false;
    // One insert step at the end of the table (count 0 removes nothing), so the whole import is
    // undone at once.
    Apply(Text::Import, {{table_.Size(), 0, std::move(*entries)}});
    return true;
}

bool Editor::Export() {
    // The suggestion is words.kvtml in the bases folder, or the base's own path with its extension
    // switched to .kvtml.
    std::filesystem::path suggested = file_.empty() ? env_.programFolder / kBasesFolder / "words.kvtml" : file_;
    if (!file_.empty()) suggested.replace_extension(".kvtml");
    const auto chosen = env_.shell.SaveFileDialog(suggested, env_.texts(Text::ExportFilter));
    if (!chosen) return false;
    const std::u16string extension = FromStore(chosen->extension().string());
    std::string bytes;
    // Extensions compare without case, so Words.CSV is written by FormatCsv. Export never changes
    // file_ or the history.
    if (SameIgnoringCase(extension, u".kvtml"))
        bytes = FormatKvtml(table_.Rows(), FromStore(chosen->stem().string()));
    else if (SameIgnoringCase(extension, u".txt"))
        bytes = FormatAnkiText(table_.Rows());
    else if (SameIgnoringCase(extension, u".csv"))
        bytes = FormatCsv(table_.Rows());
    else {
        env_.shell.MessageBox(env_.texts.Format(Text::UnknownExportFormat, {NameOf(*chosen)}), BoxIcon::Error);
        return false;
    }
    if (const auto failure = WriteFileAtomically(*chosen, bytes)) {
        env_.shell.MessageBox(env_.texts.Format(Text::SaveFailed, {NameOf(*chosen), FromStore(*failure)}),
                              BoxIcon::Error);
        return false;
    }
    return true;
}

void Editor::TrainThisBase() {
    // An unsaved or modified base is saved first; if that is cancelled or fails, the trainer is
    // not started.
    if ((Modified() || file_.empty()) && !Save()) return;
    const std::filesystem::path trainer = env_.trainerFolder / kTrainerProgramFile;
    std::error_code error;
    if (!std::filesystem::is_regular_file(trainer, error)) {
        env_.shell.MessageBox(env_.texts.Format(Text::ProgramMissing, {FromStore(trainer.string())}), BoxIcon::Error);
        return;
    }
    // The trainer gets the absolute path of the base just saved as its only argument.
    if (!env_.shell.StartProgram(trainer, {file_.string()})) {
        env_.shell.MessageBox(env_.texts.Format(Text::ProgramNotStarted, {FromStore(trainer.string())}),
                              BoxIcon::Error);
        return;
    }
    // Reached only after the trainer has started.
    env_.shell.EndProgram();
}

void Editor::Apply(Text name, std::vector<TableEdit::Step> steps) {
    // Every edit becomes one history entry, named by its localized command text. As used here, a
    // step is {at, rows removed, entries inserted}.
    history_.Push(std::make_unique<TableEdit>(env_.texts(name), std::move(steps)));
}

bool Editor::SetCell(int row, int column, const std::u16string& text) {
    if (row < 0 || row >= table_.Size() || column < 0 || column >= kColumns) return false;
    // Line breaks are refused, with a status message and no change made.
    if (HoldsLineBreak(text)) {
        env_.shell.ShowStatus(env_.texts(Text::LineBreakRefused));
        return false;
    }
    Entry entry = table_.Row(row);
    const auto cell = static_cast<size_t>(column);
    // An unchanged cell makes no history entry. Writing the same text into an undecodable cell
    // still counts as an edit, because it clears the mark.
    if (entry.cells[cell] == text && !entry.undecodable[cell]) return true;
    entry.cells[cell] = text;
    entry.undecodable[cell] = false;
    Apply(Text::EditCell, {{row, 1, {std::move(entry)}}});
    return true;
}

int Editor::AddRow() {
    // The new row's index is the old size, so the row is appended.
    const int row = table_.Size();
    Apply(Text::AddRow, {{row, 0, {Entry{}}}});
    return row;
}

void Editor::InsertRow(int at) {
    // Clamped to the table: -3 inserts at the top, and anything past the end appends.
    Apply(Text::InsertRow, {{std::clamp(at, 0, table_.Size()), 0, {Entry{}}}});
}

void Editor::DeleteRows(const std::vector<int>& rows) {
    std::vector<TableEdit::Step> steps;
    const std::vector<RowRange> blocks = Blocks(rows);
    // From the bottom up, so that each block's indexes still hold when it is removed.
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
        steps.push_back({block->first, block->last - block->first + 1, {}});
    if (!steps.empty()) Apply(Text::DeleteRows, std::move(steps));
}

std::optional<RowRange> Editor::MoveRows(RowRange rows, int by) {
    // Moves only by one row, and only when the range lies inside the table.
    if (rows.first < 0 || rows.last < rows.first || rows.last >= table_.Size() || (by != -1 && by != 1))
        return std::nullopt;
    // A block already at the top cannot move up, and one at the bottom cannot move down.
    if ((by < 0 && rows.first == 0) || (by > 0 && rows.last == table_.Size() - 1)) return std::nullopt;
    const int first = by < 0 ? rows.first - 1 : rows.first;
    const int last = by < 0 ? rows.last : rows.last + 1;
    // The window takes the block plus its neighbour on the side it moves toward, and the rotation
    // carries that neighbour across. Moving 3..5 up takes 2..5, which becomes 3, 4, 5, 2 and gives
    // the new range 2..4. Moving 3..5 down takes 3..6, which becomes 6, 3, 4, 5 and gives 4..6.
    std::vector<Entry> moved(table_.Rows().begin() + first, table_.Rows().begin() + last + 1);
    if (by < 0)
        std::rotate(moved.begin(), moved.begin() + 1, moved.end());
    else
        std::rotate(moved.rbegin(), moved.rbegin() + 1, moved.rend());
    Apply(by < 0 ? Text::MoveUp : Text::MoveDown, {{first, last - first + 1, std::move(moved)}});
    return RowRange{rows.first + by, rows.last + by};
}

std::vector<Entry> Editor::RowsAt(const std::vector<int>& rows) const {
    std::vector<Entry> entries;
    // Indexes outside the table are skipped silently.
    for (int row : rows)
        if (row >= 0 && row < table_.Size()) entries.push_back(table_.Row(row));
    return entries;
}

RowRange Editor::DuplicateRows(const std::vector<int>& rows) {
    std::vector<Entry> copies = RowsAt(rows);
    // The default RowRange runs from 0 to -1, an empty range.
    if (copies.empty()) return {};
    // The copies go in as one block right after the last index given, even when the rows were
    // apart. For example, rows {1, 4} give copies at 5..6.
    const int at = rows.back() + 1;
    const int count = static_cast<int>(copies.size());
    Apply(Text::Duplicate, {{at, 0, std::move(copies)}});
    return {at, at + count - 1};
}

void Editor::CopyRows(const std::vector<int>& rows) {
    const std::vector<Entry> entries = RowsAt(rows);
    if (!entries.empty()) env_.shell.SetClipboardText(FormatTsv(entries));
}

void Editor::CutRows(const std::vector<int>& rows) {
    // Copying must come first, while the rows still exist.
    CopyRows(rows);
    DeleteRows(rows);
}

RowRange Editor::PasteRows(int at) {
    std::vector<Entry> entries = ParseTsv(env_.shell.ClipboardText());
    if (entries.empty()) return {};
    // Clamped like InsertRow; the returned range covers the inserted rows.
    at = std::clamp(at, 0, table_.Size());
    const int count = static_cast<int>(entries.size());
    Apply(Text::Paste, {{at, 0, std::move(entries)}});
    return {at, at + count - 1};
}

std::optional<CellPosition> Editor::Find(const std::u16string& text, CellPosition from, bool forward) const {
    // Cells are numbered row * kColumns + column, so the search runs row by row across the
    // columns.
    const long cells = static_cast<long>(table_.Size()) * kColumns;
    if (text.empty() || cells == 0) return std::nullopt;
    const std::u16string wanted = Folded(text);
    // Clamping keeps a start position outside the table on the first or last cell.
    const long start = std::clamp<long>(static_cast<long>(from.row) * kColumns + from.column, 0, cells - 1);
    // Steps 1 to cells visit every cell exactly once, the starting cell last, so a match only
    // there is still found.
    for (long step = 1; step <= cells; ++step) {
        // Reduced twice because C++ % keeps the sign of a negative left side. With three columns
        // and two rows there are 6 cells: going back one from cell 0 gives -1 % 6 = -1, and (-1 +
        // 6) % 6 = 5, which is row 1, column 2.
        const long at = ((start + (forward ? step : -step)) % cells + cells) % cells;
        const int row = static_cast<int>(at / kColumns), column = static_cast<int>(at % kColumns);
        if (Folded(table_.Row(row).cells[static_cast<size_t>(column)]).find(wanted) != std::u16string::npos)
            return CellPosition{row, column};
    }
    return std::nullopt;
}

}  // namespace qrv::editor
