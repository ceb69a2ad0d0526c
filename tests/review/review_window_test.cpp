/*
 * Drives the spaced review options window through the real Application, once for each interface
 * language. It checks the table of bases, the Open button that loads a base's due entries, how a
 * base that no longer exists is marked, the grading switch kept in review.ini, and that every text
 * fits. SetUp builds a program folder with the language pack, the review plug-in enabled in
 * settings.ini, three sample bases and a review history in review.sqlite, and only then starts the
 * host. Open reaches the window through the Plug-ins page handler, while the clock and time zone
 * come from environment members that outlive the host.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "app/application.h"
#include "platform/text.h"
#include "review/due_base.h"
#include "review/due_list.h"
#include "review/review_store.h"
#include "review_support.h"
#include "support/fake_shell.h"
#include "support/program_folder.h"
#include "support/text_fits.h"

namespace qrv {
namespace {

namespace fs = std::filesystem;
using review::Grade;

// Reads in binary mode so line ends such as the CRLF of review.ini come back unchanged; a file
// that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The options window of the spaced review, opened from the Plug-ins page through the real host, on a
// Tuesday in Berlin, after some days of answers in the sample bases.
class ReviewWindowTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string language = GetParam();
        const fs::path built(QRV_PROGRAM_DIR);
        test::AddBuiltPack(folder.path, language);
        test::AddBuiltPlugin(folder.path, "review");
        for (const char* name : {"English - Food.qrv", "English - Travel.qrv", "Russian - Family.qrv"})
            fs::copy_file(built / "Bases" / name, folder.path / "Bases" / name);
        // Written before the host starts, so the chosen language and the enabled review.so are in
        // force from Start on.
        std::ofstream(folder.path / "settings.ini")
            << "[QRV Configuration]\nLanguage=" << language << "\nRemembering opened base=0\n[Plugins]\nreview.so=1\n";
        // The history goes into review.sqlite before the Application is made, so it is already
        // there when the window reads it.
        RecordHistory();
        app = std::make_unique<Application>(ProgramEnvironment{folder.path, shell, clock});
        ASSERT_TRUE(app->Start());
        // Selects the first row of the plug-in list, the row that plugs_optClick in Open acts on.
        app->main.pluglist.itemIndex = 0;
    }
    void TearDown() override { app.reset(); }

    fs::path Base(const char* name) const { return folder.path / "Bases" / name; }

    // Food: two entries wrong and four right on Monday; Travel: four right on Sunday; Family: three right
    // on Saturday.
    void RecordHistory() {
        review::ReviewStore store(test::Sqlite(), folder.path / "Plugins" / "review.sqlite");
        // Records one answer for each of the base's first count entries, grading the first wrong
        // of them Again and the rest Good; Food's call with 6 and 2 gives two Again and four Good.
        // A failing ASSERT here returns from this lambda only, so the later record calls still
        // run.
        const auto record = [&](const char* name, int count, const char* at, int wrong) {
            const auto entries = review::ReadBaseEntriesOf(Base(name));
            ASSERT_TRUE(entries && static_cast<int>(entries->size()) >= count) << name;
            for (int i = 0; i < count; ++i)
                store.Record({Base(name).string(), review::KeyOf((*entries)[static_cast<size_t>(i)]),
                              *review::ParseUtcTime(at), i < wrong ? Grade::Again : Grade::Good});
        };
        record("English - Food.qrv", 6, "2026-01-05T08:00:00Z", 2);
        record("English - Travel.qrv", 4, "2026-01-04T08:00:00Z", 0);
        record("Russian - Family.qrv", 3, "2026-01-03T08:00:00Z", 0);
    }

    // Expects exactly one top-level widget named review_window, so a second opening must reuse the
    // first window rather than add another.
    QDialog* Open() {
        app->main.plugs_optClick();
        std::vector<QDialog*> found;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("review_window")) found.push_back(qobject_cast<QDialog*>(top));
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? nullptr : found.front();
    }

    // Joins each row's cells with " | " so a whole row compares as one string; every cell must
    // hold an item.
    static std::vector<std::string> Rows(QTableWidget* table) {
        std::vector<std::string> rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            std::string text;
            for (int column = 0; column < table->columnCount(); ++column)
                text += (column ? " | " : "") + table->item(row, column)->text().toStdString();
            rows.push_back(text);
        }
        return rows;
    }

    // Declared before folder and app, so these settings are in place before the host is built and
    // are restored only after it is destroyed; the zone is a POSIX rule for central European time
    // with its summer shift.
    test::ScopedEnvironment zone{"TZ", "CET-1CEST,M3.5.0,M10.5.0/3"};
    test::ScopedEnvironment now{"QRV_CLOCK", "2026-01-06T08:00:00Z"};
    test::ProgramFolder folder;
    test::FakeShell shell;
    ManualClock clock;
    std::unique_ptr<Application> app;
};

TEST_P(ReviewWindowTest, ShowsWhatIsDuePerBaseAndOpensTodaysDueBase) {
    QDialog* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    auto* bases = window->findChild<QTableWidget*>(QStringLiteral("review_bases"));
    ASSERT_NE(bases, nullptr);
    // The counts follow from RecordHistory: Food shows its two Again answers among six, Travel its
    // four Good answers and Family its three.
    EXPECT_EQ(Rows(bases),
              (std::vector<std::string>{"English - Food.qrv | 2 | 0 | 6 | 6", "English - Travel.qrv | 0 | 4 | 4 | 4",
                                        "Russian - Family.qrv | 3 | 0 | 3 | 3"}));
    auto* open = window->findChild<QPushButton*>(QStringLiteral("review_open"));
    ASSERT_NE(open, nullptr);
    // Travel's row has 0 in its first count, and with that row selected Open stays disabled.
    bases->selectRow(1);
    EXPECT_FALSE(open->isEnabled());
    bases->selectRow(0);
    ASSERT_TRUE(open->isEnabled());
    open->click();

    // Opening writes a due base, named after the selected one, beside it and makes it the host's
    // current base.
    const fs::path due = Base("English - Food - due.qrv");
    EXPECT_TRUE(fs::exists(due));
    EXPECT_EQ(app->main.basename.text, due.u16string());
    EXPECT_EQ(app->main.CurrentIndex, 1);
    EXPECT_NE(window->findChild<QLabel*>(QStringLiteral("review_problem"))->isVisible(), true);

    // Opening a second time hands back the same window.
    EXPECT_EQ(Open(), window);
    window->findChild<QPushButton*>(QStringLiteral("review_close"))->click();
    EXPECT_FALSE(window->isVisible());
}

TEST_P(ReviewWindowTest, ABaseThatIsGoneIsMarkedAndCountsWhatItsHistoryKnows) {
    {
        review::ReviewStore store(test::Sqlite(), folder.path / "Plugins" / "review.sqlite");
        // A history answer for a base path that does not exist, written and closed before the
        // window opens.
        store.Record(
            {"/nowhere/Old words.qrv", {"go", "идти"}, *review::ParseUtcTime("2026-01-05T09:00:00Z"), Grade::Again});
    }
    QDialog* window = Open();
    ASSERT_NE(window, nullptr);
    const auto rows = Rows(window->findChild<QTableWidget*>(QStringLiteral("review_bases")));
    ASSERT_EQ(rows.size(), 4u);
    // The gone base sorts by file name between Travel and Family, carries a mark in the window's
    // language, and keeps the counts of its one Again answer.
    EXPECT_EQ(rows[2], std::string(GetParam()) == "English" ? "Old words.qrv (not found) | 1 | 0 | 1 | 1"
                                                            : "Old words.qrv (не найдена) | 1 | 0 | 1 | 1");
}

// The switch that grades every right answer Good is kept in review.ini; one that cannot be kept says so.
TEST_P(ReviewWindowTest, TheGradingSwitchIsKeptAndSaysWhenItCannotBe) {
    QDialog* window = Open();
    ASSERT_NE(window, nullptr);
    auto* every = window->findChild<QCheckBox*>(QStringLiteral("review_every_right_good"));
    ASSERT_NE(every, nullptr);
    EXPECT_FALSE(every->isChecked());
    EXPECT_FALSE(every->accessibleName().isEmpty());
    EXPECT_FALSE(every->toolTip().isEmpty());
    auto* problem = window->findChild<QLabel*>(QStringLiteral("review_problem"));
    const fs::path ini = folder.path / "Plugins" / "review.ini";

    // The first click checks the switch and writes it to review.ini at once.
    every->click();
    EXPECT_EQ(ReadAll(ini), "[Spaced review]\r\nEvery right answer is Good=1\r\n");
    EXPECT_FALSE(problem->isVisible());

    fs::remove(ini);
    // A folder at the file's path makes the write fail, while the click still toggles the switch,
    // here unchecking it.
    fs::create_directory(ini);  // in the way of the file
    every->click();
    EXPECT_TRUE(problem->isVisible());
    EXPECT_TRUE(problem->text().startsWith(std::string(GetParam()) == "English" ? "The choice holds until"
                                                                                : "Выбор действует до"))
        << problem->text().toStdString();
    // The third click checks the switch again; a write that succeeds hides the problem line.
    fs::remove(ini);
    every->click();
    EXPECT_FALSE(problem->isVisible());
    EXPECT_EQ(ReadAll(ini), "[Spaced review]\r\nEvery right answer is Good=1\r\n");
}

TEST_P(ReviewWindowTest, EveryTextFits) {
    QDialog* window = Open();
    ASSERT_NE(window, nullptr);
    test::ExpectEveryTextFits(window);
    auto* bases = window->findChild<QTableWidget*>(QStringLiteral("review_bases"));
    QHeaderView* header = bases->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int column = 0; column < bases->columnCount(); ++column) {
        const QString title = bases->horizontalHeaderItem(column)->text();
        // A title needs its bold width plus 12 pixels of margin, while each cell's text must be
        // strictly narrower than its column in the table's own font.
        EXPECT_GE(header->sectionSize(column), metrics.horizontalAdvance(title) + 12) << title.toStdString();
        for (int row = 0; row < bases->rowCount(); ++row)
            EXPECT_GT(header->sectionSize(column),
                      QFontMetrics(bases->font()).horizontalAdvance(bases->item(row, column)->text()))
                << bases->item(row, column)->text().toStdString();
    }
    // QRV_SCREENSHOTS=folder keeps the window as the README shows it.
    if (const char* shots = std::getenv("QRV_SCREENSHOTS"))
        window->grab().save(QString::fromStdString(std::string(shots) + "/review-" +
                                                   (std::string(GetParam()) == "English" ? "en" : "ru") + ".png"));
}

// Runs every test once in English and once in Russian; GetParam gives the language name used for
// the pack and the settings.
INSTANTIATE_TEST_SUITE_P(Languages, ReviewWindowTest, ::testing::Values("English", "Russian"));

}  // namespace
}  // namespace qrv
