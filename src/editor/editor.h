#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/base_io.h"
#include "editor/editor_shell.h"
#include "editor/editor_texts.h"
#include "editor/entry_table.h"
#include "sound/sound_index.h"

namespace qrv::editor {

struct EditorEnvironment {
    std::filesystem::path programFolder;  // settings, bases, packs: maybe the user's own folder
    EditorShell& shell;
    const EditorTexts& texts;
    std::filesystem::path trainerFolder;  // where the trainer's program file lies, beside the editor's
};

struct CellPosition {
    int row = 0;
    int column = 0;
    bool operator==(const CellPosition&) const = default;
};

// A block of whole rows, first to last.
struct RowRange {
    int first = 0;
    int last = -1;
    bool operator==(const RowRange&) const = default;
};

enum class CellMark { None, Missing, Undecodable };

// The editor window's behaviour without the window: the base being edited, its file and every command.
class Editor {
public:
    Editor(EditorEnvironment environment, EntryTable& table, EditHistory& history);

    const EntryTable& Table() const { return table_; }
    const std::filesystem::path& FilePath() const { return file_; }
    bool Modified() const { return !history_.IsClean(); }
    std::u16string WindowTitle() const;
    std::u16string EntryStatus(int currentRow) const;
    CellMark Mark(int row, int column) const;
    bool BeyondTrainerLimit(int row) const { return row >= kTrainerEntries; }
    std::u16string Hint(int row, int column) const;
    // Whether the entry has a recording of its own (of its word or its translation) in the base's sounds folder.
    bool HasRecording(int row) const;

    // Opens `file` if given, else the base edited last, else starts with an empty one.
    void Start(const std::optional<std::filesystem::path>& file);

    // File commands; false when cancelled or failed.
    bool NewBase();
    bool OpenBase();
    bool OpenFile(const std::filesystem::path& file);
    bool Save();
    bool SaveAs();
    bool ImportFile();
    bool ImportFrom(const std::filesystem::path& file);
    // The format follows the chosen file's extension: .kvtml, .txt (Anki) or .csv.
    bool Export();
    void TrainThisBase();
    // Closing the window: true when it may close.
    bool MayClose();

    // Editing. Rows are sorted indexes of whole rows.
    bool SetCell(int row, int column, const std::u16string& text);
    int AddRow();  // the new row
    void InsertRow(int at);
    void DeleteRows(const std::vector<int>& rows);
    std::optional<RowRange> MoveRows(RowRange rows, int by);  // the rows' new place
    RowRange DuplicateRows(const std::vector<int>& rows);     // the copies
    void CopyRows(const std::vector<int>& rows);
    void CutRows(const std::vector<int>& rows);
    RowRange PasteRows(int at);  // the pasted rows; empty when the clipboard holds none

    // Plays the entry's recording, its word's first; the status bar says when it has none or it cannot be played.
    void PlayRecording(int row);

    // Case-insensitive search of all three columns from the cell after `from`, wrapping round.
    std::optional<CellPosition> Find(const std::u16string& text, CellPosition from, bool forward) const;

private:
    bool SaveTo(const std::filesystem::path& file);
    bool ConfirmDiscardChanges();
    void Replace(std::vector<Entry> entries, std::filesystem::path file);
    void Apply(Text name, std::vector<TableEdit::Step> steps);
    void RememberBase() const;
    void ReportLoadNotes(const LoadedBase& loaded, const std::filesystem::path& file);
    std::u16string ProblemText(const LoadedBase& loaded, const std::filesystem::path& file) const;
    std::u16string DisplayName() const;
    std::vector<Entry> RowsAt(const std::vector<int>& rows) const;
    void DropEmptyEntries();
    std::optional<std::vector<Entry>> ReadImport(const std::filesystem::path& file, const std::string& bytes);
    bool WroteAsParts(const std::filesystem::path& file, const std::vector<Entry>& entries);
    std::optional<std::filesystem::path> RecordingOf(int row) const;

    EditorEnvironment env_;
    EntryTable& table_;
    EditHistory& history_;
    std::filesystem::path file_;
    // The index of the sounds folder of the base in soundsOf_, read once for it (the header asks at each paint).
    mutable std::optional<std::filesystem::path> soundsOf_;
    mutable sound::SoundIndex sounds_;
};

// Where the editor remembers the base it edited last: its own file beside the program, so that the trainer's
// settings.ini keeps meaning "not yet started" until the trainer runs.
std::filesystem::path EditorSettingsFile(const std::filesystem::path& programFolder);

}  // namespace qrv::editor
