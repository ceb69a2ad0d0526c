/*
 * Builds the spy's window as a non-modal Qt dialog: the log file path, one check box per probe, a
 * read-only view of the latest records and a label for problems. Widgets owns the dialog by value,
 * and every widget made with new ends up parented to it, so all are freed with Widgets. The
 * constructor fills the view from the log's recent text and then sets the log's onRecord hook to
 * append each new record and refresh the problem label; the destructor clears that hook. A check
 * box change goes through Toggle, and its failure reason is kept and shown.
 */
#include "spy/spy_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/readable_colour.h"
#include "kit/text_conversion.h"
#include "kit/texts.h"
#include "spy/spy_texts.h"

namespace qrv::spy {

namespace {

// Passes the length explicitly, so the view needs no terminating NUL.
QString Q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Drops one trailing newline, because appendPlainText starts its own line: "A\nB\n" becomes "A\nB"
// and leaves no blank line in the view.
QString LogLines(const std::string& text) {
    QString lines = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (lines.endsWith(u'\n')) lines.chop(1);
    return lines;
}

}  // namespace

struct SpyWindow::Widgets {
    std::u16string language;
    // Must outlive the Widgets, since the SpyWindow destructor clears its onRecord.
    CallLog& log;
    QDialog dialog;
    QPlainTextEdit* calls = nullptr;
    QLabel* problem = nullptr;
    // Result of the last toggle; a later toggle that stores its choice sets it back to empty.
    std::optional<std::string> notSaved;

    Widgets(std::u16string languageName, CallLog& callLog) : language(std::move(languageName)), log(callLog) {}

    std::u16string_view Text(const kit::Text& text) const { return kit::Pick(text, language); }

    void Build(const std::filesystem::path& logFile, const SpyOptions& options, const Toggle& toggle);
    QGroupBox* BuildProbes(const SpyOptions& options, const Toggle& toggle);
    QGroupBox* BuildCalls();
    void ShowProblem();
};

void SpyWindow::Widgets::Build(const std::filesystem::path& logFile, const SpyOptions& options, const Toggle& toggle) {
    dialog.setObjectName(QStringLiteral("spy_window"));
    dialog.setWindowTitle(Q(Text(texts::kTitle)));
    dialog.setModal(false);
    auto* layout = new QVBoxLayout(&dialog);

    auto* file = new QLabel(Q(kit::Format(Text(texts::kLogFile), {kit::Utf16(logFile.string())})));
    file->setObjectName(QStringLiteral("spy_file"));
    file->setWordWrap(true);
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(file);
    layout->addWidget(BuildProbes(options, toggle));
    // Stretch factor 1 gives the calls box all the extra height when the dialog grows.
    layout->addWidget(BuildCalls(), 1);

    problem = new QLabel;
    problem->setObjectName(QStringLiteral("spy_problem"));
    problem->setWordWrap(true);
    // Passes the window background as 0xRRGGBB, with alpha removed by the mask, so the problem
    // style is chosen against that background.
    problem->setStyleSheet(
        QString::fromStdString(kit::ProblemTextStyle(problem->palette().color(QPalette::Window).rgb() & 0xffffff)));
    layout->addWidget(problem);

    auto* buttons = new QDialogButtonBox;
    QPushButton* close = buttons->addButton(Q(Text(texts::kClose)), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("spy_close"));
    // Close only hides the dialog, so its contents and the log hook stay, and Show brings back the
    // same window.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::hide);
    layout->addWidget(buttons);

    dialog.resize(760, 560);
    // Sets the label at once, hidden when nothing is wrong, or showing a log that is already full
    // or failed.
    ShowProblem();
}

QGroupBox* SpyWindow::Widgets::BuildProbes(const SpyOptions& options, const Toggle& toggle) {
    auto* box = new QGroupBox(Q(Text(texts::kProbesTitle)));
    auto* column = new QVBoxLayout(box);
    for (size_t n = 0; n < kProbeCount; ++n) {
        const auto probe = static_cast<Probe>(n);
        auto* check = new QCheckBox(Q(Text(texts::kProbes[n])));
        check->setObjectName(QStringLiteral("spy_probe_%1").arg(n));
        check->setChecked(options.Has(probe));
        // Both the lambda and the dialog, its context, are owned by Widgets, so the connection
        // ends with them.
        QObject::connect(check, &QCheckBox::toggled, &dialog, [this, toggle, probe](bool on) {
            notSaved = toggle(probe, on);
            ShowProblem();
        });
        column->addWidget(check);
    }
    return box;
}

QGroupBox* SpyWindow::Widgets::BuildCalls() {
    auto* box = new QGroupBox(Q(Text(texts::kCallsTitle)));
    auto* column = new QVBoxLayout(box);
    calls = new QPlainTextEdit;
    calls->setObjectName(QStringLiteral("spy_log"));
    calls->setAccessibleName(box->title());
    calls->setReadOnly(true);
    calls->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Keeps at most kRecentLines lines and drops the oldest first.
    calls->setMaximumBlockCount(static_cast<int>(CallLog::kRecentLines));
    calls->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    column->addWidget(calls);
    return box;
}

void SpyWindow::Widgets::ShowProblem() {
    std::u16string text;
    // Problems are joined with newlines in this order: the unsaved choice, then the log state,
    // e.g. "The choice cannot be saved: …\nspy.log is full: …".
    if (notSaved) text = kit::Format(Text(texts::kNotSaved), {kit::Utf16(*notSaved)});
    if (log.State() == CallLog::FileState::Full)
        text += (text.empty() ? u"" : u"\n") + std::u16string(Text(texts::kLogFull));
    if (log.State() == CallLog::FileState::Failed)
        text += (text.empty() ? u"" : u"\n") + kit::Format(Text(texts::kLogFailed), {kit::Utf16(log.FailReason())});
    problem->setText(Q(text));
    // Hidden when empty so no blank gap is left under the calls.
    problem->setVisible(!text.empty());
}

SpyWindow::SpyWindow(std::u16string language, const std::filesystem::path& logFile, CallLog& log,
                     const SpyOptions& options, Toggle toggle)
    : widgets_(std::make_unique<Widgets>(std::move(language), log)) {
    widgets_->Build(logFile, options, toggle);
    widgets_->calls->setPlainText(LogLines(log.RecentText()));
    // Holds the raw Widgets pointer; this works only because the destructor clears the hook before
    // widgets_ is freed.
    log.onRecord = [widgets = widgets_.get()](const std::string& record) {
        widgets->calls->appendPlainText(LogLines(record));
        widgets->ShowProblem();
    };
}

SpyWindow::~SpyWindow() {
    // The destructor body runs before widgets_ is destroyed, so the log never calls into freed
    // Widgets.
    widgets_->log.onRecord = nullptr;
}

void SpyWindow::Show() {
    QDialog& dialog = widgets_->dialog;
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    // Scrolls to the newest record, which is the last one.
    widgets_->calls->moveCursor(QTextCursor::End);
    widgets_->calls->ensureCursorVisible();
}

bool SpyWindow::Visible() const {
    return widgets_->dialog.isVisible();
}

bool SpyWindow::CanBeShown() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace qrv::spy
