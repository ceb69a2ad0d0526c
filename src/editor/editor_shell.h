#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/delimited.h"
#include "editor/source_table.h"
#include "platform/shell.h"

namespace qrv::editor {

enum class SaveAnswer { Save, Discard, Cancel };

// Everything the editor asks the user or the system; the program answers with Qt dialogs, tests in advance.
class EditorShell {
public:
    virtual ~EditorShell() = default;

    virtual void MessageBox(const std::u16string& text, BoxIcon icon) = 0;
    virtual SaveAnswer AskSaveChanges(const std::u16string& question) = 0;
    // A warning with the choice to go on (`goOn` names that button) or cancel; true: go on.
    virtual bool Confirm(const std::u16string& text, const std::u16string& goOn) = 0;
    virtual std::optional<std::filesystem::path> OpenFileDialog(const std::filesystem::path& folder,
                                                                const std::u16string& filter) = 0;
    // `suggested` names the folder to start in and the proposed file name.
    virtual std::optional<std::filesystem::path> SaveFileDialog(const std::filesystem::path& suggested,
                                                                const std::u16string& filter) = 0;
    // Shows the first rows of `data` as `guess` reads them and lets the user change how it is read.
    virtual std::optional<ImportOptions> AskImportOptions(const std::u16string& fileName, std::string_view data,
                                                          const ImportOptions& guess) = 0;
    // Shows the first rows of a word list or deck read as a table, with its fields or languages, and lets the
    // user choose which column becomes the word, the transcription and the translation (`table.mapping` first).
    virtual std::optional<ColumnMapping> AskSourceColumns(const std::u16string& fileName, const SourceTable& table) = 0;
    // A long job: the report shows progress once the job takes longer than a moment, and lets the user stop it.
    virtual ProgressReport BeginProgress(const std::u16string& text) = 0;
    virtual void EndProgress() = 0;
    virtual void ShowStatus(const std::u16string& text) = 0;
    virtual std::u16string ClipboardText() = 0;
    virtual void SetClipboardText(const std::u16string& text) = 0;
    // Plays a sound file, stopping the one playing; why not in one line, when it cannot.
    virtual std::optional<std::string> PlaySound(const std::filesystem::path& file) = 0;
    virtual bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) = 0;
    virtual void EndProgram() = 0;
};

}  // namespace qrv::editor
