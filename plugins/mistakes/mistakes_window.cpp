/*
 * Builds the options dialog inside a Widgets struct that the window owns: an explanation, two
 * check boxes, a selectable account label and a hidden problem label. Each toggle writes into the
 * window's copy of the options and calls choose at once, so there is no OK button. A failure shows
 * its reason until a later store succeeds. The dialog is modeless, and its button only hides it.
 */
#include "mistakes/mistakes_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/readable_colour.h"
#include "kit/text_conversion.h"
#include "mistakes/mistakes_texts.h"

namespace qrv::mistakes {

namespace {

constexpr int kTextWidth = 440;

QString Q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A path has no spaces to wrap at: it may wrap after each of its slashes.
QString Wrappable(const std::u16string& text) {
    QString wrappable = Q(text);
    // A zero-width space after each slash gives word wrap a break point; "/home/a/b.qrv" can then
    // break after any of its slashes.
    wrappable.replace(u'/', QStringLiteral("/\u200B"));
    return wrappable;
}

QLabel* WrappedLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

}  // namespace

struct MistakesWindow::Widgets {
    std::u16string language;
    MistakesOptions options;
    Choose choose;
    // The dialog is held by value; the labels and boxes are parented to it through its layout.
    // They go with it, so account and problem are non-owning.
    QDialog dialog;
    QLabel* account = nullptr;
    QLabel* problem = nullptr;

    std::u16string_view Text(const kit::Text& text) const { return kit::Pick(text, language); }

    void Build();
    QCheckBox* Choice(const char* name, const kit::Text& caption, bool MistakesOptions::*choice);
    void Store();
};

void MistakesWindow::Widgets::Build() {
    dialog.setObjectName(QStringLiteral("mistakes_window"));
    dialog.setWindowTitle(Q(Text(texts::kTitle)));
    dialog.setModal(false);
    auto* layout = new QVBoxLayout(&dialog);

    QLabel* explanation = WrappedLabel("mistakes_explanation");
    explanation->setText(Q(Text(texts::kExplanation)));
    layout->addWidget(explanation);
    layout->addWidget(Choice("mistakes_on_early_finish", texts::kOnEarlyFinish, &MistakesOptions::onEarlyFinish));
    layout->addWidget(Choice("mistakes_open_at_once", texts::kOpenAtOnce, &MistakesOptions::openAtOnce));

    account = WrappedLabel("mistakes_account");
    account->setTextInteractionFlags(Qt::TextSelectableByMouse);
    account->hide();
    layout->addWidget(account);
    problem = WrappedLabel("mistakes_problem");
    problem->setStyleSheet(
        QString::fromStdString(kit::ProblemTextStyle(problem->palette().color(QPalette::Window).rgb() & 0xffffff)));
    problem->hide();
    layout->addWidget(problem);

    auto* buttons = new QDialogButtonBox;
    QPushButton* close = buttons->addButton(Q(Text(texts::kClose)), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("mistakes_close"));
    // Closing only hides the dialog, so it and its account are still there for the next Show.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::hide);
    layout->addWidget(buttons);
    // As wide as the explanation is set, as high as its lines wrapped there take: the window grows when the
    // account of a pass arrives.
    explanation->setMinimumWidth(kTextWidth);
    // A fixed-size constraint makes the dialog follow its layout's size hint, so it grows when the
    // account label appears.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QCheckBox* MistakesWindow::Widgets::Choice(const char* name, const kit::Text& caption, bool MistakesOptions::*choice) {
    auto* check = new QCheckBox(Q(Text(caption)));
    check->setObjectName(QString::fromLatin1(name));
    check->setChecked(options.*choice);
    // The dialog is the connection's context and is destroyed with Widgets, so `this` never
    // outlives the connection.
    QObject::connect(check, &QCheckBox::toggled, &dialog, [this, choice](bool on) {
        // The copy changes even when storing then fails, so the box and the options stay as
        // toggled.
        options.*choice = on;
        Store();
    });
    return check;
}

void MistakesWindow::Widgets::Store() {
    const std::optional<std::string> failure = choose(options);
    // An empty text on success clears any earlier problem.
    problem->setText(failure ? Q(kit::Format(Text(texts::kNotStored), {kit::Utf16(*failure)})) : QString());
    problem->setVisible(failure.has_value());
}

MistakesWindow::MistakesWindow(std::u16string language, const MistakesOptions& options, Choose choose)
    : widgets_(std::make_unique<Widgets>()) {
    widgets_->language = std::move(language);
    widgets_->options = options;
    widgets_->choose = std::move(choose);
    widgets_->Build();
}

MistakesWindow::~MistakesWindow() = default;

void MistakesWindow::Show() {
    QDialog& dialog = widgets_->dialog;
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

bool MistakesWindow::Visible() const {
    return widgets_->dialog.isVisible();
}

void MistakesWindow::ShowAccount(const std::u16string& account) {
    widgets_->account->setText(Wrappable(account));
    // The text is replaced even when empty, while the label is hidden.
    widgets_->account->setVisible(!account.empty());
}

bool MistakesWindow::CanBeShown() {
    // A QCoreApplication or QGuiApplication, or no application at all, gives null here.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace qrv::mistakes
