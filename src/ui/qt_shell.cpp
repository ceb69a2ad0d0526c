#include "ui/qt_shell.h"

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

namespace qrv {

namespace {

QMessageBox::Icon QtIcon(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Error: return QMessageBox::Critical;
        case BoxIcon::Warning: return QMessageBox::Warning;
        case BoxIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// One filter entry: the description, with the mask in brackets unless the description shows it already.
QString FilterEntry(const QString& description, const QString& mask) {
    QString patterns = mask;
    patterns.replace(QChar(u';'), QChar(u' '));
    if (description.contains(QStringLiteral("(") + mask + QStringLiteral(")")) ||
        description.contains(QStringLiteral("(") + patterns + QStringLiteral(")")))
        return description;
    return description + QStringLiteral(" (") + patterns + QStringLiteral(")");
}

}  // namespace

QString QtFileFilter(const std::u16string& filter) {
    const QStringList parts = QString::fromStdU16String(filter).split(QChar(u'|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) entries << FilterEntry(parts[i], parts[i + 1]);
    return entries.join(QStringLiteral(";;"));
}

// No destructor, exit handler or library finaliser runs: a plug-in's code among them could still act after
// the program ended. The settings files are complete on disk after each write, so only what the standard
// streams hold is still to go out.
void EndThisProcess(int exitStatus) {
    std::fflush(nullptr);
    std::_Exit(exitStatus);
}

QtShell::QtShell(ProcessEnd endProcess)
    : SystemShell([this](std::function<void()> task) { PostAnswer(std::move(task)); }),
      endProcess_(std::move(endProcess)) {}

QtShell::~QtShell() {
    EndTransfer();  // before answers_ goes: the request's thread posts to it
}

// Called on the request's thread; the task runs on the thread of answers_, the user-interface thread.
void QtShell::PostAnswer(std::function<void()> task) {
    QMetaObject::invokeMethod(
        &answers_,
        [this, task = std::move(task)] {
            task();
            if (afterAnswer_) afterAnswer_();
        },
        Qt::QueuedConnection);
}

QWidget* QtShell::ShownMainWindow() const {
    return mainWindow_ && mainWindow_->isVisible() ? mainWindow_.data() : nullptr;
}

void QtShell::MessageBox(const std::string& text, BoxIcon icon) {
    QMessageBox box(QtIcon(icon), QCoreApplication::applicationName(), QString::fromStdString(text), QMessageBox::Ok,
                    ShownMainWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<std::u16string> QtShell::OpenFileDialog(const std::filesystem::path& initialFolder,
                                                      const std::u16string& filter) {
    QFileDialog dialog(ShownMainWindow(), QString(), QString::fromStdString(initialFolder.string()),
                       QtFileFilter(filter));
    // A typed name that does not exist is taken too: opening it then reports the missing file. The
    // desktop's own dialogs refuse such names, so Qt's dialog is used.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdU16String();
}

int QtShell::PopupMenu(const std::vector<std::optional<std::u16string>>& items, ScreenPoint clientPoint) {
    QMenu menu(mainWindow_);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]) menu.addAction(QString::fromStdU16String(*items[i]))->setData(static_cast<int>(i));
    if (menu.isEmpty()) return -1;
    const QPoint point(clientPoint.x, clientPoint.y);
    const QAction* chosen = menu.exec(mainWindow_ ? mainWindow_->mapToGlobal(point) : point);
    return chosen ? chosen->data().toInt() : -1;
}

void QtShell::ClearClipboard() {
    QGuiApplication::clipboard()->clear();
}

void QtShell::SetClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void QtShell::OpenUrl(const std::string& url) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::TolerantMode));
}

void QtShell::EndProgram(int exitStatus) {
    for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
    endProcess_(exitStatus);
}

}  // namespace qrv
