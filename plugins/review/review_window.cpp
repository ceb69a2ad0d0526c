/*
 * Builds and refreshes the spaced review's options window: a non-modal dialog that lists each base
 * the Reviewer reports with its entries due today, tomorrow, in 7 and in 30 days, offers a check
 * box for the grading choice, and has a button that asks the Reviewer to open the selected base's
 * due base. ReviewWindow keeps all of its state in a Widgets struct held by pointer; Build runs
 * once in the constructor, and Show and Refresh refill the table from Reviewer::Outlooks. The
 * shown vector parallels the table rows, so a row index is also an index into it. Problems come
 * from three sources, and only one is displayed at a time.
 */
#include "review/review_window.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "kit/readable_colour.h"
#include "kit/text_conversion.h"
#include "review/review_texts.h"

namespace qrv::review {

namespace {

// Converts by the view's length, so the text needs no terminating null.
QString Q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Reads the bytes as UTF-8 up to the string's size; base paths are kept as UTF-8.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Table columns in display order; kColumns is their count, used as the table's width and as the
// end of each column loop.
enum Column { kBase, kToday, kTomorrow, kWeek, kMonth, kColumns };

// Cells are selectable but lack ItemIsEditable, so no cell can be typed into.
QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

}  // namespace

// The lambdas connected in Build capture this, which stays valid because the struct lives on the
// heap behind ReviewWindow's pointer; the reviewer is held by reference and must outlive the
// window.
struct ReviewWindow::Widgets {
    std::u16string language;
    Reviewer& reviewer;
    QDialog dialog;
    QTableWidget* bases = nullptr;
    QLabel* empty = nullptr;
    QLabel* problem = nullptr;
    QPushButton* open = nullptr;
    // The outlooks as last filled: table row i shows shown[i].
    std::vector<BaseOutlook> shown;
    // openProblem is the last failure to open a due base, and storeProblem the last failure to
    // keep the grading choice; each is empty when there is none.
    std::u16string openProblem;
    std::u16string storeProblem;
    ReviewOptions options;
    Choose choose;

    Widgets(std::u16string languageName, Reviewer& owner, const ReviewOptions& chosen, Choose chooser)
        : language(std::move(languageName)), reviewer(owner), options(chosen), choose(std::move(chooser)) {}

    QString Text(const kit::Text& text) const { return Q(kit::Pick(text, language)); }

    void Build();
    QTableWidget* BuildTable();
    void Fill();
    void FillRow(int row, const BaseOutlook& outlook);
    int SelectedRow() const;
    void SelectBase(const std::string& base);
    void UpdateButton();
    void ShowProblem();
    void OpenDueBase();
    QCheckBox* BuildGradingChoice();
};

void ReviewWindow::Widgets::Build() {
    dialog.setObjectName(QStringLiteral("review_window"));
    dialog.setWindowTitle(Text(texts::kTitle));
    dialog.setModal(false);
    auto* layout = new QVBoxLayout(&dialog);

    auto* explanation = new QLabel(Text(texts::kExplanation));
    explanation->setObjectName(QStringLiteral("review_explanation"));
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    layout->addSpacing(6);

    layout->addWidget(BuildTable(), 1);
    empty = new QLabel(Text(texts::kNoHistory));
    empty->setObjectName(QStringLiteral("review_empty"));
    empty->setWordWrap(true);
    layout->addWidget(empty);

    auto* note = new QLabel(Text(texts::kColumnsNote));
    note->setObjectName(QStringLiteral("review_note"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addWidget(BuildGradingChoice());

    problem = new QLabel;
    problem->setObjectName(QStringLiteral("review_problem"));
    problem->setWordWrap(true);
    // The problem style is derived from the window's background colour, passed as 0xRRGGBB with
    // the alpha byte masked off.
    problem->setStyleSheet(
        QString::fromStdString(kit::ProblemTextStyle(problem->palette().color(QPalette::Window).rgb() & 0xffffff)));
    layout->addWidget(problem);

    auto* buttons = new QDialogButtonBox;
    open = buttons->addButton(Text(texts::kOpenDue), QDialogButtonBox::ActionRole);
    open->setObjectName(QStringLiteral("review_open"));
    // Each connection takes the dialog as its context, so it ends with the dialog, which is a
    // member of this struct.
    QObject::connect(open, &QPushButton::clicked, &dialog, [this] { OpenDueBase(); });
    QPushButton* close = buttons->addButton(Text(texts::kClose), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("review_close"));
    // Close only hides the dialog; it lives as long as the ReviewWindow, so Show brings it back
    // with its state.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::hide);
    layout->addWidget(buttons);

    dialog.resize(680, 400);
}

QTableWidget* ReviewWindow::Widgets::BuildTable() {
    bases = new QTableWidget(0, kColumns);
    bases->setObjectName(QStringLiteral("review_bases"));
    bases->setAccessibleName(Text(texts::kTitle));
    bases->setHorizontalHeaderLabels({Text(texts::kBaseColumn), Text(texts::kTodayColumn), Text(texts::kTomorrowColumn),
                                      Text(texts::kWeekColumn), Text(texts::kMonthColumn)});
    bases->setSelectionBehavior(QAbstractItemView::SelectRows);
    bases->setSelectionMode(QAbstractItemView::SingleSelection);
    bases->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bases->verticalHeader()->hide();
    QHeaderView* header = bases->horizontalHeader();
    header->setSectionResizeMode(kBase, QHeaderView::Stretch);
    // Room for the title as a selected column shows it, in bold, and for four digits.
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Each count column gets the wider of its bold title and four digits, plus 24 pixels: a bold
    // title 60 wide against 28 for 0000 gives a column 84 wide.
    for (int column = kToday; column < kColumns; ++column) {
        const int title = metrics.horizontalAdvance(bases->horizontalHeaderItem(column)->text());
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        bases->setColumnWidth(column, std::max(title, metrics.horizontalAdvance(QStringLiteral("0000"))) + 24);
    }
    QObject::connect(bases, &QTableWidget::itemSelectionChanged, &dialog, [this] { UpdateButton(); });
    // A double-click opens just as the button does; OpenDueBase checks the selection itself.
    QObject::connect(bases, &QTableWidget::cellDoubleClicked, &dialog, [this] { OpenDueBase(); });
    return bases;
}

QCheckBox* ReviewWindow::Widgets::BuildGradingChoice() {
    auto* check = new QCheckBox(Text(texts::kEveryRightIsGood));
    check->setObjectName(QStringLiteral("review_every_right_good"));
    check->setAccessibleName(check->text());
    check->setToolTip(Text(texts::kGradingExplained));
    check->setChecked(options.everyRightIsGood);
    QObject::connect(check, &QCheckBox::toggled, &dialog, [this](bool on) {
        options.everyRightIsGood = on;
        const std::optional<std::string> failure = choose(options);
        // Success sets storeProblem empty, clearing an earlier failure to keep the choice.
        storeProblem = failure ? kit::Format(kit::Pick(texts::kNotStored, language), {kit::Utf16(*failure)}) : u"";
        ShowProblem();
    });
    return check;
}

void ReviewWindow::Widgets::Fill() {
    const int selected = SelectedRow();
    // The selection is remembered by base path, not by row, because the new outlooks may add, drop
    // or reorder bases.
    const std::string keep = selected >= 0 ? shown[static_cast<size_t>(selected)].base : std::string();
    shown = reviewer.Outlooks();
    bases->setRowCount(static_cast<int>(shown.size()));
    for (size_t row = 0; row < shown.size(); ++row) FillRow(static_cast<int>(row), shown[row]);
    bases->setVisible(!shown.empty());
    // The no-history note stays hidden while the reviewer has a problem, so the problem label
    // accounts for the empty table instead.
    empty->setVisible(shown.empty() && reviewer.Problem().empty());
    SelectBase(keep);
    UpdateButton();
    ShowProblem();
}

void ReviewWindow::Widgets::FillRow(int row, const BaseOutlook& outlook) {
    QString name = FromUtf8(kit::FileNamePart(outlook.base));
    // A base that was not found keeps its row, its name marked with kBaseMissing.
    if (!outlook.found) name = Q(kit::Format(kit::Pick(texts::kBaseMissing, language), {name.toStdU16String()}));
    QTableWidgetItem* base = Cell(name, Qt::AlignLeft);
    base->setToolTip(FromUtf8(outlook.base));
    bases->setItem(row, kBase, base);
    // Listed in column order, so column kToday + i shows counts[i].
    const int counts[] = {outlook.due.today, outlook.due.tomorrow, outlook.due.week, outlook.due.month};
    for (int column = kToday; column < kColumns; ++column)
        bases->setItem(row, column, Cell(QString::number(counts[column - kToday]), Qt::AlignHCenter));
}

int ReviewWindow::Widgets::SelectedRow() const {
    const QList<QTableWidgetSelectionRange> ranges = bases->selectedRanges();
    if (ranges.isEmpty()) return -1;
    const int row = ranges.first().topRow();
    // A selection past the outlooks counts as none, so callers can index shown with any row this
    // returns.
    return row < static_cast<int>(shown.size()) ? row : -1;
}

// The base selected before, else the first with entries due today, else the first.
void ReviewWindow::Widgets::SelectBase(const std::string& base) {
    if (shown.empty()) return;
    int row = 0;
    const auto at = [&](auto matches) {
        for (size_t i = 0; i < shown.size(); ++i)
            if (matches(shown[i])) return static_cast<int>(i);
        return -1;
    };
    // On a first fill, or when the kept base is gone, the first base due today is picked, else row
    // 0.
    if (const int kept = at([&](const BaseOutlook& o) { return o.base == base; }); kept >= 0)
        row = kept;
    else if (const int due = at([](const BaseOutlook& o) { return o.due.today > 0; }); due >= 0)
        row = due;
    bases->selectRow(row);
}

void ReviewWindow::Widgets::UpdateButton() {
    const int row = SelectedRow();
    // With no rows, SelectedRow gives -1 and the button stays off.
    open->setEnabled(row >= 0 && shown[static_cast<size_t>(row)].due.today > 0);
}

void ReviewWindow::Widgets::ShowProblem() {
    // The grading store failure comes first, then the open failure, then the reviewer's own
    // problem.
    const std::u16string& text =
        !storeProblem.empty() ? storeProblem : (openProblem.empty() ? reviewer.Problem() : openProblem);
    problem->setText(Q(text));
    problem->setVisible(!text.empty());
}

void ReviewWindow::Widgets::OpenDueBase() {
    const int row = SelectedRow();
    // Checked here because a double-click arrives whatever the button's state.
    if (row < 0 || shown[static_cast<size_t>(row)].due.today == 0) return;
    // A successful open yields no message, which value_or turns into an empty string, clearing an
    // earlier failure; Fill then refreshes the counts.
    openProblem = reviewer.OpenDueBase(shown[static_cast<size_t>(row)].base).value_or(u"");
    Fill();
}

ReviewWindow::ReviewWindow(std::u16string language, Reviewer& reviewer, const ReviewOptions& options, Choose choose)
    : widgets_(std::make_unique<Widgets>(std::move(language), reviewer, options, std::move(choose))) {
    widgets_->Build();
}

ReviewWindow::~ReviewWindow() = default;

void ReviewWindow::Show() {
    // An open failure belongs to the previous showing and is cleared; a store failure stays until
    // the choice is kept.
    widgets_->openProblem.clear();
    widgets_->Fill();
    QDialog& dialog = widgets_->dialog;
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

bool ReviewWindow::Visible() const {
    return widgets_->dialog.isVisible();
}

// Unlike Show, this keeps openProblem.
void ReviewWindow::Refresh() {
    widgets_->Fill();
}

bool ReviewWindow::CanBeShown() {
    // Widgets need a QApplication; under a bare QCoreApplication, or with no application, the cast
    // yields null.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace qrv::review
