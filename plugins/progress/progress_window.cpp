/*
 * Builds and fills a non-modal Qt dialog over a journal of training passes: a base chooser, a
 * chart of daily figures, a table of the latest passes and a problem label. The constructor builds
 * every widget first, then Read loads the journal, refills the chooser and calls Choose. Choose
 * writes the selection back into the caller's chosenBase string, redraws the chart, refills the
 * table and updates the problem label. Reload repeats Read. ShowNotWritten stores a message that
 * ShowProblem shows unless a read failure or unread lines take its place.
 */
#include "progress/progress_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <optional>
#include <unordered_map>

#include "kit/clock.h"
#include "kit/readable_colour.h"
#include "kit/text_conversion.h"
#include "progress/daily_figures.h"
#include "progress/journal_file.h"
#include "progress/progress_chart.h"
#include "progress/progress_texts.h"

namespace qrv::progress {

namespace {

// The table holds at most this many passes, newest first, whichever base is chosen.
constexpr int kShownPasses = 100;
// Item data of the chooser's first entry, which Chosen turns into no base filter.
constexpr int kAllBases = -1;

// Converts by explicit length, so the view needs no terminating zero.
QString Q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "2026-12-17 10:30" on the clock that wrote it.
QString ClockText(const LocalTime& time) {
    using namespace std::chrono;
    // Shifting the instant by the stored offset makes the calendar breakdown give the writer's
    // wall-clock time; an offset of 3600 turns 09:30 UTC into 10:30.
    const auto local = time.instant + seconds{time.offsetSeconds};
    const auto day = floor<days>(local);
    const year_month_day date{day};
    // The time of day, taken from the span since that local midnight.
    const hh_mm_ss clock{local - day};
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(static_cast<int>(date.year()))
        .arg(static_cast<unsigned>(date.month()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(date.day()), 2, 10, QLatin1Char('0'))
        .arg(clock.hours().count(), 2, 10, QLatin1Char('0'))
        .arg(clock.minutes().count(), 2, 10, QLatin1Char('0'));
}

// "4:05", or "1:04:05" past an hour.
QString DurationText(int64_t seconds) {
    // For 245 seconds: 245 / 60 % 60 is 4 and 245 % 60 is 5, giving "4:05"; minutes are not padded
    // here.
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2").arg(seconds / 60 % 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (seconds < 3600) return minutesAndSeconds;
    // For 3845 seconds: 1 hour, then 3845 / 60 % 60 = 4 padded to "04", then "05", giving
    // "1:04:05".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString AccuracyText(const PassFigures& figures) {
    const int64_t answered = figures.correctWords + figures.incorrectWords;
    // A pass with no answered words shows a dash instead of dividing by zero.
    if (answered == 0) return QStringLiteral("-");
    // Adding 0.5 before truncating rounds to the nearest percent: 2 right of 3 gives 66.67 + 0.5,
    // shown as 67%.
    return QString::number(static_cast<int>(100.0 * double(figures.correctWords) / double(answered) + 0.5)) +
           QLatin1Char('%');
}

// The bases, the one trained last first.
std::vector<uint32_t> BasesByLastPass(const Journal& journal) {
    // Each pass's base must be a valid index into journal.bases; bases with no pass are left out.
    std::vector<uint32_t> order;
    std::vector<bool> seen(journal.bases.size());
    // Walks from the newest pass back and stops once every base has been placed, since the list
    // can grow no further.
    for (auto pass = journal.passes.rbegin(); pass != journal.passes.rend() && order.size() < seen.size(); ++pass) {
        if (seen[pass->base]) continue;
        seen[pass->base] = true;
        order.push_back(pass->base);
    }
    return order;
}

// The chart, drawn anew whenever Qt asks.
class ChartView : public QWidget {
public:
    explicit ChartView(ChartTexts texts) : texts_(std::move(texts)) {
        setObjectName(QStringLiteral("progress_chart"));
        setMinimumSize(560, 300);
        // paintEvent fills the whole rect itself, so Qt need not clear it first.
        setAutoFillBackground(false);
    }
    void SetDays(std::vector<DayFigures> days) {
        days_ = std::move(days);
        // Only schedules a repaint; the chart is drawn in paintEvent with the stored days.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // Leaves half a line height of white on every side of the chart.
        const int margin = fontMetrics().height() / 2;
        DrawProgressChart(painter, rect().adjusted(margin, margin, -margin, -margin), days_, texts_);
    }

private:
    ChartTexts texts_;
    std::vector<DayFigures> days_;
};

}  // namespace

// All the window's state. Build must run before Read, because Read fills the chooser, chart and
// table that Build creates.
struct ProgressWindow::Widgets {
    std::u16string language;
    std::filesystem::path journalFile;
    // The caller's string, kept up to date by Choose; it must outlive the window.
    std::string& chosenBase;
    Journal journal;
    // The failure text of the last read, empty when the journal was read.
    std::optional<std::string> notRead;
    std::u16string notWritten;  // why the last pass is not in the journal, until a pass is again
    // Widgets created by Build are laid out in this dialog, which owns them through Qt's parent
    // chain.
    QDialog dialog;
    // These four pointers are set by Build and do not own their widgets.
    QComboBox* bases = nullptr;
    ChartView* chart = nullptr;
    QTableWidget* passes = nullptr;
    QLabel* problem = nullptr;

    Widgets(std::u16string languageName, std::filesystem::path file, std::string& choice)
        : language(std::move(languageName)), journalFile(std::move(file)), chosenBase(choice) {}

    QString Text(const kit::Text& text) const { return Q(kit::Pick(text, language)); }

    void Build();
    QLayout* BuildChoice();
    ChartTexts BuildChartTexts() const;
    QGroupBox* BuildPasses();
    void Read();
    void FillBases();
    std::optional<uint32_t> Chosen() const;
    void Choose();
    void FillPasses(std::optional<uint32_t> base);
    void AddPassRow(int row, const JournalPass& pass);
    void ShowProblem();
};

void ProgressWindow::Widgets::Build() {
    dialog.setObjectName(QStringLiteral("progress_window"));
    dialog.setWindowTitle(Text(texts::kTitle));
    dialog.setModal(false);
    auto* layout = new QVBoxLayout(&dialog);

    auto* file =
        new QLabel(Q(kit::Format(kit::Pick(texts::kJournalFile, language), {kit::Utf16(journalFile.string())})));
    file->setObjectName(QStringLiteral("progress_file"));
    file->setWordWrap(true);
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(file);
    layout->addLayout(BuildChoice());
    chart = new ChartView(BuildChartTexts());
    // Stretch factors 3 and 2 give the chart three fifths of any extra height and the table two.
    layout->addWidget(chart, 3);
    layout->addWidget(BuildPasses(), 2);

    problem = new QLabel;
    problem->setObjectName(QStringLiteral("progress_problem"));
    problem->setWordWrap(true);
    problem->setStyleSheet(
        QString::fromStdString(kit::ProblemTextStyle(problem->palette().color(QPalette::Window).rgb() & 0xffffff)));
    layout->addWidget(problem);

    auto* buttons = new QDialogButtonBox;
    QPushButton* close = buttons->addButton(Text(texts::kClose), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("progress_close"));
    // Closing only hides the dialog, so Show can bring back the same window with its state.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::hide);
    layout->addWidget(buttons);
    dialog.resize(880, 680);
}

QLayout* ProgressWindow::Widgets::BuildChoice() {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(Text(texts::kBase));
    bases = new QComboBox;
    bases->setObjectName(QStringLiteral("progress_base"));
    bases->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    bases->setMinimumContentsLength(24);
    label->setBuddy(bases);
    // Qt calls this from its event loop, which no exception may reach.
    QObject::connect(bases, &QComboBox::currentIndexChanged, &dialog, [this] {
        try {
            Choose();
        } catch (...) {
        }
    });
    row->addWidget(label);
    row->addWidget(bases);
    row->addStretch(1);
    return row;
}

ChartTexts ProgressWindow::Widgets::BuildChartTexts() const {
    ChartTexts chartTexts{Text(texts::kAccuracy), Text(texts::kWordsPerDay), Text(texts::kNoPasses), {}};
    // The chart texts are created with empty month names, which are filled in here, January first.
    for (size_t month = 0; month < 12; ++month) chartTexts.months[month] = Text(texts::kMonths[month]);
    return chartTexts;
}

QGroupBox* ProgressWindow::Widgets::BuildPasses() {
    auto* box = new QGroupBox(Text(texts::kLastPasses));
    auto* column = new QVBoxLayout(box);
    const int columns = static_cast<int>(std::size(texts::kColumns));
    passes = new QTableWidget(0, columns);
    passes->setObjectName(QStringLiteral("progress_passes"));
    passes->setAccessibleName(box->title());
    QStringList headers;
    for (const kit::Text& header : texts::kColumns) headers << Text(header);
    passes->setHorizontalHeaderLabels(headers);
    passes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    passes->setSelectionBehavior(QAbstractItemView::SelectRows);
    passes->verticalHeader()->hide();
    passes->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The base name column takes the width the other, fitted columns leave.
    passes->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    column->addWidget(passes);
    return box;
}

void ProgressWindow::Widgets::Read() {
    JournalReading reading = ReadJournal(journalFile);
    journal = std::move(reading.journal);
    // A failed read still replaces the journal with whatever ReadJournal returned; the failure
    // waits for ShowProblem.
    notRead = std::move(reading.failure);
    FillBases();
    // Called directly because FillBases blocks the chooser's signals, so Choose runs exactly once
    // per read.
    Choose();
}

// Each base by its file name; by its whole path where two share a name.
void ProgressWindow::Widgets::FillBases() {
    // Without the blocker, clear and each addItem or setCurrentIndex would call Choose on a
    // half-filled list.
    const QSignalBlocker quiet(bases);
    bases->clear();
    bases->addItem(Text(texts::kAllBases), kAllBases);
    std::unordered_map<std::string, int> named;
    // Names are counted over every base in the journal, including bases never trained.
    for (const std::string& base : journal.bases) ++named[kit::FileNamePart(base)];
    for (uint32_t base : BasesByLastPass(journal)) {
        const std::string& path = journal.bases[base];
        const std::string name = kit::FileNamePart(path);
        // Two bases at "a/words.qrv" and "b/words.qrv" both count 2 for "words.qrv", so both show
        // their whole paths.
        bases->addItem(FromUtf8(named[name] > 1 ? path : name), static_cast<int>(base));
        bases->setItemData(bases->count() - 1, FromUtf8(path), Qt::ToolTipRole);
        // Restores the earlier choice; when no path matches, the first entry, all bases, stays
        // current.
        if (path == chosenBase) bases->setCurrentIndex(bases->count() - 1);
    }
}

std::optional<uint32_t> ProgressWindow::Widgets::Chosen() const {
    const int base = bases->currentData().toInt();
    if (base == kAllBases) return std::nullopt;
    return static_cast<uint32_t>(base);
}

void ProgressWindow::Widgets::Choose() {
    const auto base = Chosen();
    // An empty string stands for all bases, so the next window starts with all bases too.
    chosenBase = base ? journal.bases[*base] : std::string();
    chart->SetDays(DailyFigures(journal, base, kit::Now()));
    FillPasses(base);
    ShowProblem();
}

void ProgressWindow::Widgets::FillPasses(std::optional<uint32_t> base) {
    // Dropping every row first discards the items of the previous filling.
    passes->setRowCount(0);
    std::vector<const JournalPass*> shown;
    // Takes passes newest first, keeping only the chosen base's, and stops at kShownPasses kept.
    for (auto pass = journal.passes.rbegin(); pass != journal.passes.rend() && shown.size() < kShownPasses; ++pass)
        if (!base || pass->base == *base) shown.push_back(&*pass);
    passes->setRowCount(static_cast<int>(shown.size()));
    for (size_t row = 0; row < shown.size(); ++row) AddPassRow(static_cast<int>(row), *shown[row]);
}

void ProgressWindow::Widgets::AddPassRow(int row, const JournalPass& pass) {
    const PassFigures& figures = pass.figures;
    const std::string& path = journal.bases[pass.base];
    // The table takes ownership of each new item; the returned pointer lets a caller add a
    // tooltip.
    const auto cell = [&](int column, const QString& text, Qt::Alignment alignment) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(alignment | Qt::AlignVCenter);
        passes->setItem(row, column, item);
        return item;
    };
    const Qt::Alignment number = Qt::AlignRight, words = Qt::AlignLeft;
    cell(0, ClockText(pass.finished), words);
    cell(1, FromUtf8(kit::FileNamePart(path)), words)->setToolTip(FromUtf8(path));
    cell(2, QString::number(figures.entries), number);
    cell(3, QString::number(figures.correctWords), number);
    cell(4, QString::number(figures.incorrectWords), number);
    cell(5, AccuracyText(figures), number);
    cell(6, DurationText(figures.seconds), number);
    // Only a Done ending shows its own text; every other ending shows the finished text.
    cell(7, Text(figures.ending == PassEnding::Done ? texts::kDone : texts::kFinished), words);
}

void ProgressWindow::Widgets::ShowProblem() {
    // Later assignments win: unread lines beat a read failure, which beats a pass not written;
    // only one message shows.
    QString text = Q(notWritten);
    if (notRead) text = Q(kit::Format(kit::Pick(texts::kNotRead, language), {kit::Utf16(*notRead)}));
    if (journal.unreadLines > 0)
        text = Q(kit::Format(kit::Pick(texts::kUnreadLines, language),
                             {kit::Decimal(static_cast<long long>(journal.unreadLines))}));
    problem->setText(text);
    // The label takes no room while there is nothing to report.
    problem->setVisible(!text.isEmpty());
}

ProgressWindow::ProgressWindow(std::u16string language, std::filesystem::path journal, std::string& chosenBase)
    : widgets_(std::make_unique<Widgets>(std::move(language), std::move(journal), chosenBase)) {
    // Build before Read, because Read fills the widgets Build creates.
    widgets_->Build();
    widgets_->Read();
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::Show() {
    QDialog& dialog = widgets_->dialog;
    dialog.show();
    // raise and activateWindow bring an already visible, buried dialog to the front and give it
    // focus.
    dialog.raise();
    dialog.activateWindow();
}

bool ProgressWindow::Visible() const {
    return widgets_->dialog.isVisible();
}

void ProgressWindow::Reload() {
    widgets_->Read();
}

void ProgressWindow::ShowNotWritten(std::u16string problem) {
    widgets_->notWritten = std::move(problem);
    widgets_->ShowProblem();
}

bool ProgressWindow::CanBeShown() {
    // QCoreApplication::instance is a QApplication only in a Widgets application, and null before
    // any application exists.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace qrv::progress
