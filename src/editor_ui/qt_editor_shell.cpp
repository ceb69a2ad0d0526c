/*
 * Carries out the editor's shell requests with Qt: message boxes, save and confirm questions, file
 * dialogs, the import and columns dialogs, a progress dialog, the clipboard, detached programs,
 * quitting and sounds. Every dialog is parented to window_, which SetWindow provides. A dismissed
 * dialog gives nullopt, Cancel or false.
 */
#include "editor_ui/qt_editor_shell.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include "editor_ui/columns_dialog.h"
#include "editor_ui/import_dialog.h"
#include "ui/qt_shell.h"

namespace qrv::editor {

namespace {

// Progress runs on a 0 to 1000 scale, and the dialog appears only after 400 ms.
constexpr int kProgressSteps = 1000;
constexpr int kProgressDelayMs = 400;

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// Removes the & accelerator marker that menu texts carry.
QString WithoutAccelerator(const std::u16string& text) {
    return Q(text).remove(QChar(u'&'));
}

QMessageBox::Icon QtIcon(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Error: return QMessageBox::Critical;
        case BoxIcon::Warning: return QMessageBox::Warning;
        case BoxIcon::Information: break;
    }
    return QMessageBox::Information;
}

// "Quorvel base (*.qrv)|*.qrv" -> "qrv", so that a typed name without extension gets one.
QString DefaultSuffix(const std::u16string& filter) {
    // With no "|*.ext" in the filter the suffix is empty, and no extension is added.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\|\\*\\.(\\w+)")).match(Q(filter));
    return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

void QtEditorShell::MessageBox(const std::u16string& text, BoxIcon icon) {
    QMessageBox box(QtIcon(icon), WithoutAccelerator(texts_(Text::AppTitle)), Q(text), QMessageBox::Ok, window_);
    // Plain text keeps file names and other text from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

SaveAnswer QtEditorShell::AskSaveChanges(const std::u16string& question) {
    QMessageBox box(QMessageBox::Question, Q(texts_(Text::AppTitle)), Q(question), QMessageBox::NoButton, window_);
    box.setTextFormat(Qt::PlainText);
    QPushButton* save = box.addButton(WithoutAccelerator(texts_(Text::Save)), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(WithoutAccelerator(texts_(Text::Discard)), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(Q(texts_(Text::Cancel)), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return SaveAnswer::Save;
    // Escape and closing the box count as Cancel, as does any click that is neither Save nor
    // Discard.
    return box.clickedButton() == discard ? SaveAnswer::Discard : SaveAnswer::Cancel;
}

bool QtEditorShell::Confirm(const std::u16string& text, const std::u16string& goOn) {
    QMessageBox box(QMessageBox::Warning, Q(texts_(Text::AppTitle)), Q(text), QMessageBox::NoButton, window_);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(WithoutAccelerator(goOn), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(Q(texts_(Text::Cancel)), QMessageBox::RejectRole);
    // Cancel is the default, so Enter alone does not go on.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<std::filesystem::path> QtEditorShell::OpenFileDialog(const std::filesystem::path& folder,
                                                                   const std::u16string& filter) {
    const QString chosen =
        QFileDialog::getOpenFileName(window_, QString(), QString::fromStdString(folder.string()), QtFileFilter(filter));
    // A cancelled dialog returns an empty name.
    if (chosen.isEmpty()) return std::nullopt;
    return std::filesystem::path(chosen.toStdString());
}

std::optional<std::filesystem::path> QtEditorShell::SaveFileDialog(const std::filesystem::path& suggested,
                                                                   const std::u16string& filter) {
    QFileDialog dialog(window_, QString(), QString::fromStdString(suggested.string()), QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(DefaultSuffix(filter));
    // The chosen filter names the format of an export: a typed name gets its extension.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
        // Qt hands over the chosen filter in its own form, so the pattern does not look for the
        // leading bar.
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(chosen);
        if (match.hasMatch()) dialog.setDefaultSuffix(match.captured(1));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

std::optional<ImportOptions> QtEditorShell::AskImportOptions(const std::u16string& fileName, std::string_view data,
                                                             const ImportOptions& guess) {
    ImportDialog dialog(texts_, fileName, data, guess, window_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Options();
}

std::optional<ColumnMapping> QtEditorShell::AskSourceColumns(const std::u16string& fileName, const SourceTable& table) {
    ColumnsDialog dialog(texts_, fileName, table, window_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Mapping();
}

ProgressReport QtEditorShell::BeginProgress(const std::u16string& text) {
    // Replacing progress_ destroys any earlier dialog; window modality blocks only the editor
    // window.
    progress_ = std::make_unique<QProgressDialog>(Q(text), Q(texts_(Text::Cancel)), 0, kProgressSteps, window_);
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(kProgressDelayMs);
    QProgressDialog* dialog = progress_.get();
    return [dialog](size_t done, size_t total) {
        // The fraction is scaled to the steps: 250 done of 1000 gives 250; a total of 0 shows the
        // dialog as full.
        dialog->setValue(total
                             ? static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * kProgressSteps)
                             : kProgressSteps);
        // Processing events lets the dialog paint and see a Cancel click; the callback returns
        // false once it is cancelled.
        QCoreApplication::processEvents();
        return !dialog->wasCanceled();
    };
}

void QtEditorShell::EndProgress() {
    // Destroys the dialog; the callback from BeginProgress holds a raw pointer to it and must not
    // be called afterwards.
    progress_.reset();
}

void QtEditorShell::ShowStatus(const std::u16string& text) {
    // With no sink set, the message is dropped.
    if (status_) status_(Q(text));
}

std::u16string QtEditorShell::ClipboardText() {
    return QGuiApplication::clipboard()->text().toStdU16String();
}

void QtEditorShell::SetClipboardText(const std::u16string& text) {
    QGuiApplication::clipboard()->setText(Q(text));
}

bool QtEditorShell::StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    // Returns whether the program was started; it runs detached from the editor.
    return QProcess::startDetached(QString::fromStdString(program.string()), list);
}

void QtEditorShell::EndProgram() {
    // Ends the event loop, so QApplication::exec in main returns 0.
    QCoreApplication::exit(0);
}

std::optional<std::string> QtEditorShell::PlaySound(const std::filesystem::path& file) {
    return player_.Play(file);
}

}  // namespace qrv::editor
