/*
 * Drives the progress plug-in's options window through a real Application, once per language, over
 * a generated four-week journal. SetUp fills a program folder with the language pack, the built
 * plug-in, settings that switch it on and the journal bytes. Start launches the program and
 * selects the plug-in row, after which Open clicks the options button and finds the window by its
 * object name. The tests then read the window's table, base chooser and chart image by their
 * object names, and check that a second Open gives back the same window.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "app/application.h"
#include "support/fake_shell.h"
#include "support/program_folder.h"
#include "support/scoped_environment.h"
#include "support/text_fits.h"

namespace qrv {
namespace {

// The two colours the chart is expected to paint its bars and its accuracy line in; PixelsOf
// counts them to tell whether each was drawn.
const QRgb kBars = qRgb(0x1e, 0x6f, 0xbf), kAccuracyLine = qRgb(0x2e, 0x7d, 0x32);

// Four weeks of a learner who trains most days, one to three passes a day, and gets better: what the
// README shows. Days count back from 17 December 2026 in Moscow.
std::string PlausibleJournal(const std::filesystem::path& bases) {
    // Each pass picks one of these names, so the base chooser ends up with three bases besides its
    // entry for all of them.
    const char* names[] = {"English - Food.qrv", "English - Animals.qrv", "English - Travel.qrv"};
    std::string text =
        "finished\tbase\tentries\tcorrect_words\tincorrect_words\tcorrect_letters\tincorrect_letters\tseconds\tended\n";
    // A fixed seed and a linear congruential step make every run produce the same journal;
    // next(range) takes the new state from bit 16 upwards, modulo range.
    unsigned seed = 7;
    const auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    // Days count back from today: day 27 gives 17 - 27 = -10, so month 11 and day -10 + 30 = 20,
    // the oldest date the first test expects; day 0 is 17 December.
    for (int day = 27; day >= 0; --day) {
        // Days 4, 10, 16, 22, 12 and 13 get no passes.
        if (day % 6 == 4 || day == 12 || day == 13) continue;  // days off
        const int passes = 1 + static_cast<int>(next(3));
        for (int pass = 0; pass < passes; ++pass) {
            // A base has 20, 25, 30 or 35 entries; on average one pass in five is finished early,
            // with anywhere from half the entries to one fewer than all answered.
            const int entries = 20 + static_cast<int>(next(4)) * 5;
            const bool finished = next(5) == 0;
            const int answered =
                finished ? entries / 2 + static_cast<int>(next(static_cast<unsigned>(entries / 2))) : entries;
            // Skill climbs by 0.012 a day towards today, plus up to 0.05 of noise: about 0.58 to
            // 0.63 on the oldest day and 0.90 to 0.95 on the newest. With 20 answered at 0.6,
            // right is 12 and wrong 8; the min keeps right within answered.
            const double skill = 0.58 + 0.012 * (27 - day) + 0.01 * next(6);
            const int right = std::min(answered, static_cast<int>(answered * skill + 0.5));
            const int wrong = answered - right;
            char finishedAt[40];
            const int dayOfMonth = 17 - day, month = dayOfMonth > 0 ? 12 : 11;
            // Hours are 8, plus 4 for each earlier pass that day, plus 0 to 2. A day's passes
            // therefore stay in order and fall between 08:00 and 18:59 Moscow time, before the
            // fixture's clock at 21:30 local.
            std::snprintf(finishedAt, sizeof finishedAt, "2026-%02d-%02dT%02d:%02d:00+03:00", month,
                          dayOfMonth > 0 ? dayOfMonth : dayOfMonth + 30, 8 + 4 * pass + static_cast<int>(next(3)),
                          static_cast<int>(next(60)));
            // Letter counts are five per right word and two per wrong one, and seconds are 6 to 9
            // per answered entry.
            text += std::string(finishedAt) + "\t" + (bases / names[next(3)]).string() + "\t" +
                    std::to_string(entries) + "\t" + std::to_string(right) + "\t" + std::to_string(wrong) + "\t" +
                    std::to_string(right * 5) + "\t" + std::to_string(wrong * 2) + "\t" +
                    std::to_string(answered * (6 + static_cast<int>(next(4)))) + "\t" +
                    (finished ? "finished" : "done") + "\n";
        }
    }
    return text;
}

// QRV_GRAB_DIR=folder keeps the window as the README shows it, in folder/progress-en.png and -ru.png. Its
// first line names the journal's file, so the program folder then lies where a learner's would. /home must
// be writable; to leave the real one alone, run it in a mount namespace of its own:
//   unshare -m sh -c 'mount -t tmpfs none /home && QRV_GRAB_DIR=$PWD/docs build/test/tests/qrv_ui_tests
//   --gtest_filter=Languages/ProgressWindowTest.ShowsTheChartAndTheLastPassesNewestFirstAndIsReused/*'
const char* GrabFolder() {
    // Null unless QRV_GRAB_DIR is set; the variable both switches on saving the screenshots and
    // moves the program folder.
    return getenv("QRV_GRAB_DIR");
}

std::filesystem::path ProgramFolderToShow() {
    // An empty path when not grabbing, which leaves the choice of folder to ProgramFolder.
    return GrabFolder() ? "/home/anna/.local/share/quorvel" : "";
}

int PixelsOf(const QImage& image, QRgb colour) {
    // Only the RGB bits are compared, with alpha masked away, so a pixel counts whatever alpha the
    // grabbed image carries.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

// The progress journal's options window, opened from the Plug-ins page through the real host, in each
// language, on a journal of four weeks.
class ProgressWindowTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string language = GetParam();
        test::AddBuiltPack(folder.path, language);
        test::AddBuiltPlugin(folder.path, "progress");
        std::ofstream(folder.path / "settings.ini") << "[QRV Configuration]\nLanguage=" << language
                                                    << "\nRemembering opened base=0\n[Plugins]\nprogress.so=1\n";
        journal = PlausibleJournal(folder.path / "Bases");
        // Binary mode writes the "\n" line ends to the file unchanged; PassCount counts the same
        // text.
        std::ofstream(folder.path / "Plugins" / "progress.tsv", std::ios::binary) << journal;
    }
    void Start() {
        app = std::make_unique<Application>(ProgramEnvironment{folder.path, shell, clock});
        ASSERT_TRUE(app->Start());
        // The only plug-in added sits at row 0, so this selects it for plugs_optClick.
        app->main.pluglist.itemIndex = 0;
    }
    void TearDown() override { app.reset(); }

    // Exactly one top-level widget named progress_window must exist, so a second Open that built a
    // new window would fail the count. Null comes back when none is found, so callers can ASSERT
    // on it.
    QDialog* Open() {
        app->main.plugs_optClick();
        std::vector<QDialog*> found;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("progress_window")) found.push_back(qobject_cast<QDialog*>(top));
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? nullptr : found.front();
    }
    static QTableWidget* Passes(QDialog* window) {
        return window->findChild<QTableWidget*>(QStringLiteral("progress_passes"));
    }
    static QComboBox* Bases(QDialog* window) { return window->findChild<QComboBox*>(QStringLiteral("progress_base")); }
    static QImage Chart(QDialog* window) {
        return window->findChild<QWidget*>(QStringLiteral("progress_chart"))->grab().toImage();
    }
    // One '\n' ends each line, header included, so the line count minus one is the number of
    // passes.
    size_t PassCount() const { return static_cast<size_t>(std::count(journal.begin(), journal.end(), '\n')) - 1; }

    // These members are built before folder and app, so TZ and the program clock are in place when
    // the Application starts; 18:30 UTC is 21:30 on 17 December in Moscow.
    test::ScopedEnvironment zone{"TZ", "Europe/Moscow"};
    test::ScopedEnvironment now{"QRV_CLOCK", "2026-12-17T18:30:00Z"};
    test::ProgramFolder folder{ProgramFolderToShow()};
    test::FakeShell shell;
    ManualClock clock;
    std::string journal;
    std::unique_ptr<Application> app;
};

TEST_P(ProgressWindowTest, ShowsTheChartAndTheLastPassesNewestFirstAndIsReused) {
    Start();
    QDialog* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The window must be modeless, leaving the trainer usable while it is open.
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QApplication::processEvents();

    QTableWidget* passes = Passes(window);
    ASSERT_NE(passes, nullptr);
    EXPECT_EQ(static_cast<size_t>(passes->rowCount()), PassCount());
    const QString newest = passes->item(0, 0)->text(), oldest = passes->item(passes->rowCount() - 1, 0)->text();
    // Newest first: the first row is from today and the last from 20 November, the journal's
    // oldest day; column 5 holds a percentage.
    EXPECT_TRUE(newest.startsWith(QStringLiteral("2026-12-17 "))) << newest.toStdString();
    EXPECT_TRUE(oldest.startsWith(QStringLiteral("2026-11-20 "))) << oldest.toStdString();
    EXPECT_TRUE(passes->item(0, 1)->text().endsWith(QStringLiteral(".qrv")));
    EXPECT_TRUE(passes->item(0, 5)->text().endsWith(QLatin1Char('%')));
    EXPECT_EQ(Bases(window)->count(), 4);  // all, and the three bases

    const QImage chart = Chart(window);
    // The thresholds only prove that the bars and the line were drawn, not their shapes.
    EXPECT_GT(PixelsOf(chart, kBars), 500);
    EXPECT_GT(PixelsOf(chart, kAccuracyLine), 100);
    if (const char* grabs = GrabFolder())
        window->grab().save(QString::fromUtf8(grabs) + QStringLiteral("/progress-") +
                            (std::string(GetParam()) == "Russian" ? QStringLiteral("ru") : QStringLiteral("en")) +
                            QStringLiteral(".png"));

    // Opening again must give back the same window rather than a second one.
    EXPECT_EQ(Open(), window);
    window->findChild<QPushButton*>(QStringLiteral("progress_close"))->click();
    EXPECT_FALSE(window->isVisible());
}

TEST_P(ProgressWindowTest, AChosenBaseShowsItsPassesOnlyAndTheNextWindowStartsWithIt) {
    Start();
    QDialog* window = Open();
    ASSERT_NE(window, nullptr);
    QComboBox* bases = Bases(window);
    const QImage all = Chart(window);
    // Index 0 is the entry for all bases, so index 2 is a single base; every row must then name
    // that base, and fewer bar pixels are drawn.
    bases->setCurrentIndex(2);
    const QString chosen = bases->currentText();
    QTableWidget* passes = Passes(window);
    ASSERT_GT(passes->rowCount(), 0);
    EXPECT_LT(static_cast<size_t>(passes->rowCount()), PassCount());
    for (int row = 0; row < passes->rowCount(); ++row) EXPECT_EQ(passes->item(row, 1)->text(), chosen);
    EXPECT_LT(PixelsOf(Chart(window), kBars), PixelsOf(all, kBars));

    window->findChild<QPushButton*>(QStringLiteral("progress_close"))->click();
    window = Open();
    ASSERT_NE(window, nullptr);
    // The choice outlives the closed window.
    EXPECT_EQ(Bases(window)->currentText(), chosen);
}

TEST_P(ProgressWindowTest, APassThatEndsWhileItIsOpenJoinsIt) {
    // A base of one entry, so one right answer ends the pass at once.
    const auto base = folder.WriteBase("pets.qrv", "cat\r\n[kæt]\r\nкот\r\n");
    Start();
    QDialog* window = Open();
    ASSERT_NE(window, nullptr);
    shell.dialogAnswers.push_back(base.u16string());
    app->main.Guarded([this] { app->main.basechClick(); });
    app->main.iword.SetText(u"кот");
    app->main.Guarded([this] { app->main.iwordKeyDown(kKeyEnter); });
    QTableWidget* passes = Passes(window);
    // The pass written while the window is open becomes the newest row, at 100% for one right
    // answer out of one, and its base joins the chooser as a fifth item.
    EXPECT_EQ(static_cast<size_t>(passes->rowCount()), PassCount() + 1);
    EXPECT_EQ(passes->item(0, 1)->text(), QStringLiteral("pets.qrv"));
    EXPECT_EQ(passes->item(0, 5)->text(), QStringLiteral("100%"));
    EXPECT_EQ(Bases(window)->count(), 5);
}

TEST_P(ProgressWindowTest, WithoutPassesOfTheLastWeeksItSaysSoAndCountsLinesItCouldNotRead) {
    // One pass from January, far outside the chart's weeks, and one line that is not a pass.
    std::ofstream(folder.path / "Plugins" / "progress.tsv", std::ios::binary)
        << "2026-01-05T10:00:00+03:00\t/b/old.qrv\t3\t1\t2\t9\t4\t20\tdone\nnotes\n";
    Start();
    QDialog* window = Open();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    // No bars are drawn, yet the old pass keeps its row, and the problem label ends with the count
    // of unread lines, 1.
    EXPECT_EQ(PixelsOf(Chart(window), kBars), 0);
    EXPECT_EQ(Passes(window)->rowCount(), 1);
    auto* problem = window->findChild<QLabel*>(QStringLiteral("progress_problem"));
    EXPECT_TRUE(problem->isVisible());
    EXPECT_TRUE(problem->text().endsWith(QStringLiteral(": 1"))) << problem->text().toStdString();
}

TEST_P(ProgressWindowTest, EveryTextFits) {
    Start();
    QDialog* window = Open();
    ASSERT_NE(window, nullptr);
    test::ExpectEveryTextFits(window);
    QHeaderView* header = Passes(window)->horizontalHeader();
    // Every column is at least as wide as its header asks, so no header text is cut.
    for (int column = 0; column < header->count(); ++column)
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
}

// Each test runs once in English and once in Russian.
INSTANTIATE_TEST_SUITE_P(Languages, ProgressWindowTest, ::testing::Values("English", "Russian"));

}  // namespace
}  // namespace qrv
