/*
 * Checks the statistics window through real Qt widgets driven by simulated clicks and keys. Each
 * test starts the application in a throw-away program folder with a fake shell and a manual clock,
 * then builds and shows the main window. The statistics window is reached through the main
 * window's statistics widget, and its controls are found by object name, using the names of the
 * model's controls in app.stats. Tests compare the widgets against that model, check that hiding
 * and refocusing act on both model and widget, and read saved figures back from results.ini in the
 * program folder.
 */
#include "ui/stats_window.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/application.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "support/fake_shell.h"
#include "support/program_folder.h"
#include "ui/main_window.h"

namespace qrv {
namespace {

class StatsWindowTest : public ::testing::Test {
protected:
    // Start runs before the window is constructed, and the assertion ends the test at once if
    // starting fails, so no test body runs against an application that did not start.
    void SetUp() override {
        ASSERT_TRUE(app.Start());
        window = std::make_unique<MainWindow>(app);
        window->Show();
    }
    QWidget* Stats() const { return window->StatsWidget(); }
    // Clicking the "advstats" button on the training page is how every test here opens the
    // statistics window.
    void ShowStatistics() { QTest::mouseClick(window->Widget()->findChild<QPushButton*>("advstats"), Qt::LeftButton); }

    test::ProgramFolder folder;
    test::FakeShell shell;
    ManualClock clock;
    // Members are built in declaration order, so folder, shell and clock already exist when app's
    // environment is made from them; window is declared last and so is destroyed before app.
    Application app{{folder.path, shell, clock}};
    std::unique_ptr<MainWindow> window;
};

TEST_F(StatsWindowTest, StatisticsButtonShowsTheWindowBuiltFromItsModel) {
    ShowStatistics();
    ASSERT_TRUE(Stats()->isVisible());
    EXPECT_EQ(Stats()->windowTitle(), QString::fromStdU16String(app.stats.f_stats.text));
    // Every control of the statistics model needs a widget of the same object name at exactly the
    // model's bounds; the form itself is skipped because its text was checked above as the window
    // title.
    for (Control* control : app.stats.AllControls()) {
        if (control == &app.stats.f_stats) continue;
        QWidget* widget = Stats()->findChild<QWidget*>(QString::fromStdString(control->name));
        ASSERT_NE(widget, nullptr) << control->name;
        const Bounds& b = control->bounds;
        // Bounds gives left, top, width and height in the order QRect's constructor takes them, so
        // bounds {8, 16, 100, 80} must come out as QRect(8, 16, 100, 80).
        EXPECT_EQ(widget->geometry(), QRect(b.left, b.top, b.width, b.height)) << control->name;
    }
}

TEST_F(StatsWindowTest, ExitButtonAndCloseButtonHideIt) {
    // Both ways of hiding run in one test, the second after the first, so the second pass also
    // shows that a hidden window opens again.
    for (const bool byCloseButton : {false, true}) {
        ShowStatistics();
        ASSERT_TRUE(Stats()->isVisible());
        if (byCloseButton)
            Stats()->close();
        else
            QTest::mouseClick(Stats()->findChild<QPushButton*>("exitbtn"), Qt::LeftButton);
        // Hiding must clear the model's visible flag as well as the widget's, and must leave the
        // main window shown.
        EXPECT_FALSE(app.stats.f_stats.visible) << byCloseButton;
        EXPECT_FALSE(Stats()->isVisible()) << byCloseButton;
        EXPECT_TRUE(window->Widget()->isVisible()) << byCloseButton;
    }
}

TEST_F(StatsWindowTest, AnOpenWindowComesToTheFrontAgainAndTakesTheFocus) {
    // Two cards of three CRLF-ended lines each (word, bracketed transcription, translation), so
    // two answers reach the end of the base.
    const auto base = folder.WriteBase("pets.qrv", "cat\r\n[k]\r\nKatze\r\ndog\r\n[d]\r\nHund\r\n");
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"statistics button", [this] { ShowStatistics(); }},
        {"end of the base",
         [&] {
             // The queued answer is the base's path, for the dialog that the "basech" button opens
             // through the fake shell.
             shell.dialogAnswers.push_back(FromStore(base.string()));
             QTest::mouseClick(window->Widget()->findChild<QPushButton*>("basech"), Qt::LeftButton);
             auto* answer = window->Widget()->findChild<QLineEdit*>("iword");
             for (const char* typed : {"Katze", "Hund"}) {
                 QTest::keyClicks(answer, typed);
                 QTest::keyClick(answer, Qt::Key_Return);
             }
         }},
    };
    for (const auto& [name, showAgain] : ways) {
        SCOPED_TRACE(name);
        ShowStatistics();
        ASSERT_TRUE(Stats()->isVisible());
        // activateWindow is only a request; waiting until the main window is really active puts
        // the statistics window behind it before it is shown again.
        window->Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
        showAgain();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Stats(), 1000));
        EXPECT_EQ(QApplication::activeWindow(), Stats());
    }
}

TEST_F(StatsWindowTest, PassToItsEndShowsItsFiguresAndSavesThem) {
    const auto base = folder.WriteBase("pets.qrv", "cat\r\n[k]\r\nKatze\r\ndog\r\n[d]\r\nHund\r\n");
    shell.dialogAnswers.push_back(FromStore(base.string()));
    QTest::mouseClick(window->Widget()->findChild<QPushButton*>("basech"), Qt::LeftButton);
    auto* answer = window->Widget()->findChild<QLineEdit*>("iword");
    for (const char* typed : {"Katze", "Hunt"}) {
        QTest::keyClicks(answer, typed);
        QTest::keyClick(answer, Qt::Key_Return);
    }
    ASSERT_TRUE(Stats()->isVisible());
    // Worked figures: two words, "Katze" right and "Hunt" wrong; the letters are 5 right in
    // "Katze" plus 3 right and 1 wrong in "Hunt", so 8 right and 1 wrong; 1 of 2 words gives 50%,
    // and 8 of 9 letters is 88.9%, shown as 89%.
    const std::pair<const char*, const char*> rows[] = {{"allcount", "2"},   {"counter", "0"},   {"rightw", "1"},
                                                        {"wrongw", "1"},     {"rightl", "8"},    {"wrongl", "1"},
                                                        {"wpercent", "50%"}, {"lpercent", "89%"}};
    for (const auto& [name, value] : rows) EXPECT_EQ(Stats()->findChild<QLabel*>(name)->text(), value) << name;

    // Saving closes the window and writes the figures under the "Results" section of results.ini,
    // which is read back below.
    QTest::mouseClick(Stats()->findChild<QPushButton*>("savebtn"), Qt::LeftButton);
    EXPECT_FALSE(Stats()->isVisible());
    IniFile results(folder.path / "results.ini");
    EXPECT_EQ(results.ReadString("Results", "Percent of correct letters", ""), "89%");
    EXPECT_EQ(results.ReadString("Results", "Correct words", ""), "1");
}

}  // namespace
}  // namespace qrv
