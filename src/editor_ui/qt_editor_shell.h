/*
 * Implements the editor's EditorShell calls with Qt widgets: message and question boxes, file
 * dialogs, the import and column prompts, a progress dialog, the status line, the clipboard,
 * starting and ending another program, and sound playback through a SoundPlayer. The texts come in
 * at construction. The window and the status sink are set through their own setters, so either may
 * be absent when a call arrives.
 */
#pragma once
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>
#include <memory>

#include "editor/editor_shell.h"
#include "editor/editor_texts.h"
#include "sound/sound_player.h"

namespace qrv::editor {

// The editor's shell in the program: Qt's boxes and dialogs, the clipboard, starting the trainer.
class QtEditorShell : public EditorShell {
public:
    explicit QtEditorShell(const EditorTexts& texts) : texts_(texts) {}
    void SetWindow(QWidget* window) { window_ = window; }
    // A status bar text goes here.
    void SetStatusSink(std::function<void(const QString&)> sink) { status_ = std::move(sink); }

    void MessageBox(const std::u16string& text, BoxIcon icon) override;
    SaveAnswer AskSaveChanges(const std::u16string& question) override;
    bool Confirm(const std::u16string& text, const std::u16string& goOn) override;
    std::optional<std::filesystem::path> OpenFileDialog(const std::filesystem::path& folder,
                                                        const std::u16string& filter) override;
    std::optional<std::filesystem::path> SaveFileDialog(const std::filesystem::path& suggested,
                                                        const std::u16string& filter) override;
    std::optional<ImportOptions> AskImportOptions(const std::u16string& fileName, std::string_view data,
                                                  const ImportOptions& guess) override;
    std::optional<ColumnMapping> AskSourceColumns(const std::u16string& fileName, const SourceTable& table) override;
    ProgressReport BeginProgress(const std::u16string& text) override;
    void EndProgress() override;
    void ShowStatus(const std::u16string& text) override;
    std::u16string ClipboardText() override;
    void SetClipboardText(const std::u16string& text) override;
    bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) override;
    void EndProgram() override;
    std::optional<std::string> PlaySound(const std::filesystem::path& file) override;

private:
    // A reference, so the EditorTexts given to the constructor must outlive the shell.
    const EditorTexts& texts_;
    // QPointer becomes null when the widget is destroyed, so a deleted window is seen as absent
    // rather than left dangling.
    QPointer<QWidget> window_;
    // An empty function until SetStatusSink is called.
    std::function<void(const QString&)> status_;
    std::unique_ptr<QProgressDialog> progress_;
    sound::SoundPlayer player_;
};

}  // namespace qrv::editor
