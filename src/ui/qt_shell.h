#pragma once
#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/system_shell.h"

namespace qrv {

// Ends this process with the exit status, at once.
using ProcessEnd = std::function<void(int exitStatus)>;
[[noreturn]] void EndThisProcess(int exitStatus);

// The Shell of the program: Qt dialogs, menus, the clipboard and the desktop's web browser.
class QtShell : public SystemShell {
public:
    // Tests that must outlive EndProgram give their own end.
    explicit QtShell(ProcessEnd endProcess = EndThisProcess);
    ~QtShell() override;
    QtShell(const QtShell&) = delete;
    QtShell& operator=(const QtShell&) = delete;

    // The main window: parent of the boxes and origin of the menus' client points. Unset: none.
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }
    // Runs after each HTTP answer has been handed over, as after any other event: the window is drawn anew.
    void SetAfterAnswer(std::function<void()> after) { afterAnswer_ = std::move(after); }

    void MessageBox(const std::string& text, BoxIcon icon) override;
    std::optional<std::u16string> OpenFileDialog(const std::filesystem::path& initialFolder,
                                                 const std::u16string& filter) override;
    int PopupMenu(const std::vector<std::optional<std::u16string>>& items, ScreenPoint clientPoint) override;
    void ClearClipboard() override;
    void SetClipboardText(const std::string& text) override;
    void OpenUrl(const std::string& url) override;
    void EndProgram(int exitStatus) override;

private:
    QWidget* ShownMainWindow() const;
    void PostAnswer(std::function<void()> task);

    // Answers are queued to it; those still queued when it goes are dropped.
    QObject answers_;
    std::function<void()> afterAnswer_;

    QPointer<QWidget> mainWindow_;
    ProcessEnd endProcess_;
};

// A filter of "description|mask" pairs ("Bases (*.qrv)|*.qrv|All|*.*") in the form of Qt's file dialogs.
QString QtFileFilter(const std::u16string& filter);

}  // namespace qrv
