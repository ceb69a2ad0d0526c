#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "platform/text.h"
#include "support/drawn_colours.h"
#include "support/fake_shell.h"
#include "support/named_widgets.h"
#include "support/program_folder.h"
#include "ui/main_window.h"

namespace qrv {
namespace {

// The answer rules through the real Settings page, kept across a restart on the same program folder.
class AnswerRulesWindowTest : public ::testing::Test {
protected:
    void Start() {
        window.reset();
        app = std::make_unique<Application>(ProgramEnvironment{folder.path, shell, clock});
        ASSERT_TRUE(app->Start());
        window = std::make_unique<MainWindow>(*app);
        window->Show();
    }
    void TearDown() override {
        window.reset();
        app.reset();
    }
    template <class W>
    W* Find(const char* name) const {
        return test::FindNamed<W>(window->Widget(), name);
    }
    void SelectPage(int index) { test::ClickPageTab(window->Widget(), index); }
    void Click(const char* name) {
        QWidget* widget = Find<QWidget>(name);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, widget->height() / 2));
    }
    void Answer(const char* text) {
        QTest::keyClicks(Find<QLineEdit>("iword"), QString::fromUtf8(text));
        QTest::keyClick(Find<QLineEdit>("iword"), Qt::Key_Return);
    }

    test::ProgramFolder folder;
    test::FakeShell shell;
    ManualClock clock;
    std::unique_ptr<Application> app;
    std::unique_ptr<MainWindow> window;
};

TEST_F(AnswerRulesWindowTest, RuleSwitchedOnInTheSettingsPageHoldsAfterARestart) {
    const auto base = folder.WriteBase(
        "words.qrv", "house\n[haʊs]\nHaus\nstreet\n[striːt]\nStraße\ncat\n[kæt]\nKatze\ndog\n[dɒɡ]\nHund\n");
    Start();
    SelectPage(1);
    auto* rules = Find<QGroupBox>("set_gbrules");
    EXPECT_TRUE(rules->isVisible());
    EXPECT_EQ(rules->title(), "Answer rules");
    for (const char* name : {"igncase", "ignaccents", "ignblanks", "alternatives"}) {
        EXPECT_TRUE(Find<QCheckBox>(name)->isVisible()) << name;
        EXPECT_FALSE(Find<QCheckBox>(name)->isChecked()) << name;
    }
    Click("igncase");
    EXPECT_TRUE(Find<QCheckBox>("igncase")->isChecked());
    ASSERT_TRUE(Find<QCheckBox>("blocknotif")->isChecked());  // the first start blocks the notices
    Click("blocknotif");
    QTest::mouseClick(Find<QPushButton>("ok_setbtn"), Qt::LeftButton);
    EXPECT_EQ(Find<QTabWidget>("pc")->currentIndex(), 0);

    Start();  // a new window on the same program folder
    SelectPage(1);
    EXPECT_TRUE(Find<QCheckBox>("igncase")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("ignaccents")->isChecked());
    SelectPage(0);
    shell.dialogAnswers.push_back(FromStore(base.string()));
    QTest::mouseClick(Find<QPushButton>("basech"), Qt::LeftButton);
    Answer("HAUS");
    EXPECT_EQ(Find<QLabel>("servbar")->text(), "Right: Haus");
    EXPECT_EQ(Find<QLabel>("servbar")->palette().color(QPalette::WindowText), test::DrawnOnWindow(colour::Green));
    Answer("STRASSE");
    EXPECT_EQ(Find<QLabel>("servbar")->text(), QString::fromUtf8("Right: Straße"));
    Answer("KATZ");
    EXPECT_EQ(Find<QLabel>("servbar")->text(), "Wrong!");
    EXPECT_EQ(Find<QLabel>("Panel1")->text(), "K");
    EXPECT_EQ(Find<QLabel>("Panel1")->palette().color(QPalette::WindowText), test::DrawnOnWindow(colour::Green));
    EXPECT_EQ(app->main.Counters.CorrectWords, 2);
}

}  // namespace
}  // namespace qrv
