#pragma once
#include <array>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/pe_strings.h"

namespace qrv::editor {

// The editor's own texts. Each exists in English and Russian; a few are taken from the trainer's language
// pack when it has them, so both programs say them alike.
enum class Text {
    AppTitle,
    Untitled,
    FileMenu,
    EditMenu,
    RowsMenu,
    ToolsMenu,
    New,
    Open,
    Save,
    SaveAs,
    Import,
    Export,
    TrainThisBase,
    Exit,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Find,
    FindNext,
    FindPrevious,
    AddRow,
    InsertRow,
    DeleteRows,
    MoveUp,
    MoveDown,
    Duplicate,
    IpaPalette,
    ColumnWord,
    ColumnTranscription,
    ColumnTranslation,
    EntryOfCount,
    AskSaveChanges,
    Discard,
    Cancel,
    SaveAnyway,
    EmptyEntriesDropped,
    OverTrainerLimit,
    SaveFailed,
    OpenFailed,
    TooLarge,
    NotABase,
    LinesNotLoaded,
    UndecodableLoaded,
    UndecodableSaved,
    LineBreakRefused,
    IncompleteHint,
    UndecodableHint,
    BeyondLimitHint,
    PlayRecording,
    NoRecording,
    CannotPlay,
    RecordingHint,
    ImportTitle,
    HeaderRow,
    Delimiter,
    Comma,
    Semicolon,
    Tab,
    NoColumn,
    SourceColumn,
    EditCell,
    Imported,
    NothingToImport,
    NotUtf8Text,
    Importing,
    ProgramMissing,
    ProgramNotStarted,
    FindLabel,
    NotFound,
    BaseFilter,
    ImportFilter,
    ExportFilter,
    ImportFailed,
    ImportedLeftOut,
    OtherTypeNotes,
    AskWriteParts,
    WriteParts,
    PartsWritten,
    UnknownExportFormat,
    Field,
    PronunciationOf,
    CommentOf,
    Count
};

class EditorTexts {
public:
    enum class Language { English, Russian };

    // The trainer's language: key "Language" of section "QRV Configuration" in settings.ini (Russian when it
    // is unset, as on the trainer's first run), and the texts its pack in Langs/ holds.
    static EditorTexts ForProgramFolder(const std::filesystem::path& programFolder);
    explicit EditorTexts(Language language = Language::English);

    Language GetLanguage() const { return language_; }
    const std::u16string& operator()(Text text) const { return texts_[static_cast<size_t>(text)]; }
    // The text with %1, %2, ... replaced by the arguments.
    std::u16string Format(Text text, std::initializer_list<std::u16string> arguments) const;

private:
    static Language LanguageOf(const std::string& name, const std::optional<StringTable>& pack);
    void TakePackTexts(const StringTable& table);

    Language language_;
    std::array<std::u16string, static_cast<size_t>(Text::Count)> texts_;
};

}  // namespace qrv::editor
