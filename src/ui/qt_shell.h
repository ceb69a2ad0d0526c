#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/system_shell.h"

namespace qrv {

// The Shell of the program: Qt dialogs, menus, the clipboard and the desktop's web browser.
class QtShell : public SystemShell {
public:
    // The main window: parent of the boxes and origin of the menus' client points. Unset: none.
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }
    // EndProgram was called; a program that ends before its event loop runs checks this.
    bool Ended() const { return ended_; }

    void MessageBox(const std::string& text, BoxIcon icon) override;
    std::optional<std::u16string> OpenFileDialog(const std::filesystem::path& initialFolder,
                                                 const std::u16string& filter) override;
    int PopupMenu(const std::vector<std::optional<std::u16string>>& items, ScreenPoint clientPoint) override;
    void ClearClipboard() override;
    void SetClipboardText(const std::string& text) override;
    void OpenUrl(const std::string& url) override;
    void EndProgram() override;

private:
    QWidget* ShownMainWindow() const;

    QPointer<QWidget> mainWindow_;
    bool ended_ = false;
};

// A filter of "description|mask" pairs ("Bases (*.qrv)|*.qrv|All|*.*") in the form of Qt's file dialogs.
QString QtFileFilter(const std::u16string& filter);

}  // namespace qrv
