/*
 * Opens the spy's options window through a real Application, once in English and once in Russian,
 * and checks how it behaves. SetUp puts the language pack and the built spy.so in a fresh program
 * folder, writes settings that pick the language and switch the spy on, starts the program and
 * selects the spy in the plug-in list. Open presses the options button and finds the window among
 * Qt's top-level widgets by its object name.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/application.h"
#include "platform/text.h"
#include "support/fake_shell.h"
#include "support/program_folder.h"
#include "support/text_fits.h"
#include "u_plug_msg.h"

namespace qrv {
namespace {

// The spy's options window, opened from the Plug-ins page through the real host, in each language.
class SpyWindowTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string language = GetParam();
        test::AddBuiltPack(folder.path, language);
        test::AddBuiltPlugin(folder.path, "spy");
        // The settings choose this run's language and switch the plug-in on before Start reads
        // them.
        std::ofstream(folder.path / "settings.ini")
            << "[QRV Configuration]\nLanguage=" << language << "\nRemembering opened base=0\n[Plugins]\nspy.so=1\n";
        app = std::make_unique<Application>(ProgramEnvironment{folder.path, shell, clock});
        ASSERT_TRUE(app->Start());
        // Row 0 is the spy, the only plug-in in this folder.
        app->main.pluglist.itemIndex = 0;
    }
    void TearDown() override { app.reset(); }

    std::vector<QDialog*> SpyWindows() const {
        std::vector<QDialog*> found;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("spy_window")) found.push_back(qobject_cast<QDialog*>(top));
        return found;
    }
    QDialog* Open() {
        app->main.plugs_optClick();
        const auto windows = SpyWindows();
        // Exactly one window is expected, so a second press that made a new window fails here.
        EXPECT_EQ(windows.size(), 1u);
        return windows.empty() ? nullptr : windows.front();
    }

    test::ProgramFolder folder;
    test::FakeShell shell;
    // Declared before app, so the folder, shell and clock outlive the Application built on them.
    ManualClock clock;
    std::unique_ptr<Application> app;
};

TEST_P(SpyWindowTest, OpensBesideTheProgramShowsTheLogAsItGrowsAndIsReused) {
    QDialog* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Not modal: the program stays usable while the window is open.
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    auto* calls = window->findChild<QPlainTextEdit*>(QStringLiteral("spy_log"));
    ASSERT_NE(calls, nullptr);
    EXPECT_TRUE(calls->toPlainText().startsWith(QStringLiteral("    1 LoadPlugin\n")));
    // The shown log ends with the ShowOptions call that opened the window, without the trailing
    // newline the file has.
    EXPECT_TRUE(calls->toPlainText().endsWith(QStringLiteral("HandleMessage(4 PM_OPTIONS_CHANGED)\n    7 ShowOptions")))
        << calls->toPlainText().toStdString();
    // A message sent while the window is open appears in it at once, as call 8.
    app->main.SendPlugMsg(PM_BASE_DONE);
    EXPECT_TRUE(calls->toPlainText().endsWith(QStringLiteral("\n    8 HandleMessage(5 PM_BASE_DONE)")));

    // A second press returns the same window rather than a new one.
    EXPECT_EQ(Open(), window);
    window->findChild<QPushButton*>(QStringLiteral("spy_close"))->click();
    EXPECT_FALSE(window->isVisible());
}

TEST_P(SpyWindowTest, ATickedServiceIsStoredAtOnce) {
    QDialog* window = Open();
    ASSERT_NE(window, nullptr);
    auto* echo = window->findChild<QCheckBox*>(QStringLiteral("spy_probe_2"));
    ASSERT_NE(echo, nullptr);
    EXPECT_FALSE(echo->isChecked());
    // A single click, with no OK, writes SetServiceText=1 to spy.ini.
    QTest::mouseClick(echo, Qt::LeftButton);
    std::ifstream file(folder.path / "Plugins" / "spy.ini");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("SetServiceText=1"), std::string::npos) << text;
    EXPECT_FALSE(window->findChild<QLabel*>(QStringLiteral("spy_problem"))->isVisible());
}

TEST_P(SpyWindowTest, EveryTextFits) {
    QDialog* window = Open();
    ASSERT_NE(window, nullptr);
    // Runs in both languages, so longer translations are checked too.
    test::ExpectEveryTextFits(window);
}

INSTANTIATE_TEST_SUITE_P(Languages, SpyWindowTest, ::testing::Values("English", "Russian"));

}  // namespace
}  // namespace qrv
