#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "platform/text.h"
#include "support/drawn_colours.h"
#include "support/fake_shell.h"
#include "support/named_widgets.h"
#include "support/program_folder.h"

namespace qrv {
namespace {

// Three entries: "Haus" is answered "house", "Katze" "cat", "Hund" "dog".
constexpr const char* kFoodBase = "Haus\n[haʊs]\nhouse\nKatze\n[ˈkatsə]\ncat\nHund\n[hʊnt]\ndog\n";

// Records the key presses that reach a widget.
class KeySpy : public QObject {
public:
    explicit KeySpy(QWidget* watched) { watched->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) keys.push_back(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
    std::vector<int> keys;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        basePath = folder.WriteBase("food.qrv", kFoodBase);
        ASSERT_TRUE(app.Start());
        window = std::make_unique<MainWindow>(app);
        window->Show();
    }

    template <class W>
    W* Find(const char* name) const {
        return test::FindNamed<W>(window->Widget(), name);
    }
    QString Text(const char* labelName) const { return Find<QLabel>(labelName)->text(); }

    void OpenFoodBase() {
        shell.dialogAnswers.push_back(FromStore(basePath.string()));
        QTest::mouseClick(Find<QPushButton>("basech"), Qt::LeftButton);
    }
    void Answer(const char* text) { QTest::keyClicks(Find<QLineEdit>("iword"), QString::fromUtf8(text)); }
    void SelectPage(int index) { test::ClickPageTab(window->Widget(), index); }
    QColor TextColour(const char* name) const {
        return Find<QWidget>(name)->palette().color(QPalette::Active, QPalette::WindowText);
    }

    test::ProgramFolder folder;
    std::filesystem::path basePath;
    test::FakeShell shell;
    ManualClock clock;
    Application app{{folder.path, shell, clock}};
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, EveryControlHasAWidgetNamedAfterIt) {
    EXPECT_EQ(window->Widget()->objectName(), "f_main");
    EXPECT_EQ(window->StatsWidget()->objectName(), "f_stats");
    for (Control* control : app.main.AllControls()) {
        if (control == &app.main.f_main) continue;
        const QString name = QString::fromStdString(control->name);
        QWidget* widget = window->Widget()->findChild<QWidget*>(name);
        ASSERT_NE(widget, nullptr) << control->name;
        EXPECT_EQ(widget, window->WidgetOf(*control)) << control->name;
    }
}

TEST_F(MainWindowTest, WindowHasFixedClientSizeTitleAndOnlyACloseButton) {
    QWidget* main = window->Widget();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->size(), QSize(495, 406));
    EXPECT_EQ(main->minimumSize(), main->maximumSize());
    EXPECT_EQ(main->windowTitle(), "QRV 26");
    const Qt::WindowFlags flags = main->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window->StatsWidget()->isVisible());
}

TEST_F(MainWindowTest, ControlsStandWhereTheModelPlacesThem) {
    const struct {
        const char* name;
        QRect inGroupBox;
    } places[] = {
        {"basech", {40, 16, 97, 25}},    {"word", {50, 83, 129, 25}},       {"iword", {263, 83, 130, 25}},
        {"okbtn", {262, 115, 57, 25}},   {"servbar", {255, 147, 153, 25}},  {"Panel1", {48, 267, 17, 25}},
        {"Panel20", {352, 267, 17, 25}}, {"fintrain", {257, 214, 143, 25}},
    };
    for (const auto& place : places) EXPECT_EQ(Find<QWidget>(place.name)->geometry(), place.inGroupBox) << place.name;
    // The page area lies under the 40-pixel tab buttons, as the model's pages do.
    QWidget* page = Find<QWidget>("tab_tr");
    EXPECT_EQ(page->mapTo(window->Widget(), QPoint(0, 0)), QPoint(0, 44));
    EXPECT_EQ(page->size(), QSize(495, 362));
}

TEST_F(MainWindowTest, PagesFollowTheModelAndTheUsersChoice) {
    auto* pages = Find<QTabWidget>("pc");
    EXPECT_EQ(pages->count(), 4);
    EXPECT_EQ(pages->tabText(0), "Training");
    SelectPage(1);
    EXPECT_EQ(app.main.ActivePage(), 1);

    app.main.SetActivePage(3);
    app.main.tab_plug.visible = false;
    window->Render();
    EXPECT_EQ(pages->currentIndex(), 3);
    EXPECT_FALSE(pages->isTabVisible(2));
}

TEST_F(MainWindowTest, ChosenBaseShowsItsFirstWordAndFocusesTheAnswer) {
    EXPECT_FALSE(Find<QLineEdit>("iword")->isEnabled());
    OpenFoodBase();
    ASSERT_EQ(shell.dialogFilters.size(), 1u);
    EXPECT_EQ(Text("word"), "Haus");
    EXPECT_EQ(Text("trscr"), QString::fromUtf8("[haʊs]"));
    EXPECT_TRUE(Find<QLineEdit>("iword")->isEnabled());
    EXPECT_EQ(window->Widget()->focusWidget(), Find<QLineEdit>("iword"));
}

TEST_F(MainWindowTest, AnswersAreCheckedByEnterAndByTheOkButton) {
    OpenFoodBase();
    Answer("house");
    QTest::keyClick(Find<QLineEdit>("iword"), Qt::Key_Return);
    EXPECT_EQ(Text("word"), "Katze");
    EXPECT_EQ(Find<QLineEdit>("iword")->text(), "");

    Answer("kat");
    QTest::mouseClick(Find<QPushButton>("okbtn"), Qt::LeftButton);
    EXPECT_EQ(Text("word"), "Hund");
    EXPECT_EQ(Text("Panel1"), "k");
    // The cells' red and green, in the shades of those hues that read on the window.
    EXPECT_EQ(TextColour("Panel1"), test::DrawnOnWindow(colour::Red));
    EXPECT_EQ(Text("Panel2"), "a");
    EXPECT_EQ(TextColour("Panel2"), test::DrawnOnWindow(colour::Green));
}

TEST_F(MainWindowTest, LastAnswerOfTheBaseShowsTheStatisticsWindow) {
    OpenFoodBase();
    for (const char* answer : {"house", "cat", "dog"}) {
        Answer(answer);
        QTest::keyClick(Find<QLineEdit>("iword"), Qt::Key_Enter);
    }
    EXPECT_TRUE(window->StatsWidget()->isVisible());

    window->StatsWidget()->close();
    EXPECT_FALSE(app.stats.f_stats.visible);
    EXPECT_FALSE(window->StatsWidget()->isVisible());
}

TEST_F(MainWindowTest, DigitsNeverReachTheAnswerField) {
    OpenFoodBase();
    Answer("h0u5s9e");
    EXPECT_EQ(Find<QLineEdit>("iword")->text(), "huse");
    EXPECT_EQ(app.main.iword.text, u"huse");
}

TEST_F(MainWindowTest, RenderKeepsTheCursorOfAnUnchangedAnswer) {
    OpenFoodBase();
    Answer("house");
    auto* answer = Find<QLineEdit>("iword");
    answer->setCursorPosition(2);
    window->Render();
    EXPECT_EQ(answer->cursorPosition(), 2);
}

TEST_F(MainWindowTest, AltAloneIsSwallowedOtherKeysPass) {
    OpenFoodBase();
    auto* answer = Find<QLineEdit>("iword");
    ASSERT_EQ(window->Widget()->focusWidget(), answer);
    KeySpy spy(answer);
    QTest::keyClick(answer, Qt::Key_Alt);
    QTest::keyClick(answer, Qt::Key_A);
    EXPECT_EQ(spy.keys, std::vector<int>{Qt::Key_A});
}

TEST_F(MainWindowTest, ClockPanelShowsTheTrainingTime) {
    OpenFoodBase();
    clock.Advance(3000);
    window->Render();
    EXPECT_EQ(Text("timer"), "0:0:3");
}

TEST_F(MainWindowTest, StatusBarShowsItsPanelsAndTheLastReachesTheBarsEnd) {
    QWidget* statusBar = Find<QWidget>("statbar");
    auto* first = statusBar->findChild<QLabel*>("statbar_panel0");
    auto* second = statusBar->findChild<QLabel*>("statbar_panel1");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->width(), 201);
    EXPECT_EQ(statusBar->width(), 495);
    EXPECT_EQ(second->geometry(), QRect(201, 0, 495 - 201, 25));
    EXPECT_EQ(first->text(), QString::fromStdU16String(app.main.statbar.panels[0]));
    EXPECT_TRUE(first->text().startsWith("Right:"));
}

TEST_F(MainWindowTest, CopyMenusOfTheWordAndTranslationPanels) {
    OpenFoodBase();
    QTest::mouseClick(Find<QPushButton>("showbtn"), Qt::LeftButton);
    clock.Advance(100);  // the refresh enables the translation's copy item
    window->Render();

    const struct {
        const char* panel;
        const char* item;
        const char* copied;
    } menus[] = {{"word", "copytobuf_w", "Haus"}, {"trword", "copytobuf_t", "house"}};
    for (const auto& menu : menus) {
        QWidget* panel = Find<QWidget>(menu.panel);
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), panel->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(panel, &rightClick);
        auto* popup = panel->findChild<QMenu*>(QString::fromLatin1(menu.panel) + "_menu");
        ASSERT_NE(popup, nullptr) << menu.panel;
        auto* action = popup->findChild<QAction*>(menu.item);
        ASSERT_NE(action, nullptr) << menu.item;
        EXPECT_EQ(action->text(), "Copy");
        EXPECT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_EQ(shell.clipboard, menu.copied);
        popup->close();
    }
}

TEST_F(MainWindowTest, TranslationCopyItemIsDisabledWhileNoTranslationShows) {
    OpenFoodBase();
    clock.Advance(100);
    window->Render();
    QWidget* panel = Find<QWidget>("trword");
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), panel->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(panel, &rightClick);
    auto* action = panel->findChild<QAction*>("copytobuf_t");
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->isEnabled());
    panel->findChild<QMenu*>("trword_menu")->close();
}

TEST_F(MainWindowTest, RightClickOnTheBaseButtonPopsTheBaseMenuAtItsPlace) {
    QWidget* button = Find<QWidget>("basech");
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(7, 9), button->mapToGlobal(QPoint(7, 9)));
    QApplication::sendEvent(button, &rightClick);
    ASSERT_EQ(shell.menuPoints.size(), 1u);
    const QPoint expected = button->mapTo(window->Widget(), QPoint(7, 9));
    EXPECT_EQ(shell.menuPoints[0].x, expected.x());
    EXPECT_EQ(shell.menuPoints[0].y, expected.y());
}

TEST_F(MainWindowTest, SettingsControlsWriteTheirState) {
    SelectPage(1);
    auto* autoChange = Find<QCheckBox>("auchword");
    const bool wasChecked = app.main.auchword.checked;
    QTest::mouseClick(autoChange, Qt::LeftButton, {}, QPoint(5, autoChange->height() / 2));
    EXPECT_EQ(app.main.auchword.checked, !wasChecked);
    EXPECT_EQ(Find<QLineEdit>("chafter")->isEnabled(), !wasChecked);  // the click handler ran

    auto* hidingTime = Find<QLineEdit>("hidetrtime");
    const QString before = hidingTime->text();
    QTest::mouseClick(Find<QWidget>("hidetr_ud")->findChild<QToolButton*>("up"), Qt::LeftButton);
    EXPECT_EQ(hidingTime->text(), QString::number(before.toInt() + 1));

    // A letter is refused (the core puts the saved hiding time back); a digit reaches the model.
    QTest::keyClicks(hidingTime, "x");
    EXPECT_FALSE(hidingTime->text().contains('x'));
    hidingTime->end(false);
    QTest::keyClicks(hidingTime, "5");
    EXPECT_TRUE(hidingTime->text().endsWith('5'));
    EXPECT_EQ(QString::fromStdU16String(app.main.hidetrtime.text), hidingTime->text());
}

TEST_F(MainWindowTest, DeleteEditsTheNumericFields) {
    SelectPage(1);
    app.main.chafter.enabled = true;  // the interval counts only with automatic changing
    window->Render();
    for (const char* name : {"hidetrtime", "chafter"}) {
        SCOPED_TRACE(name);
        auto* field = Find<QLineEdit>(name);
        field->selectAll();
        QTest::keyClicks(field, "25");
        ASSERT_EQ(field->text(), "25");
        QTest::keyClick(field, Qt::Key_Home);
        // Under X11 Delete arrives with the character DEL as its text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F)));
        QApplication::sendEvent(field, &press);
        EXPECT_EQ(field->text(), "5");
    }
}

TEST_F(MainWindowTest, UpdateButtonHidesAtOnceAndABusyCursorShowsWhileTheCheckRuns) {
    shell.answerHttpLater = true;
    auto* button = Find<QPushButton>("updcheck");
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(shell.httpRequests.size(), 1u);
    EXPECT_FALSE(button->isVisible());  // drawn hidden while the answer is still out
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    shell.AnswerHttp();
    window->Render();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, LanguageChoiceGoesToTheModel) {
    auto* languages = Find<QComboBox>("langch");
    EXPECT_FALSE(languages->isEditable());
    EXPECT_EQ(languages->currentText(), "English");
    app.main.langch.items.push_back(u"Zulu");
    window->Render();
    ASSERT_EQ(languages->count(), 2);
    SelectPage(1);
    QTest::keyClick(languages, Qt::Key_Down);
    EXPECT_EQ(app.main.langch.itemIndex, 1);
}

TEST_F(MainWindowTest, ClosingTheWindowRunsTheCloseHandler) {
    window->Widget()->close();
    EXPECT_TRUE(shell.ended);
    EXPECT_FALSE(app.main.f_main.visible);
    EXPECT_FALSE(window->Widget()->isVisible());
}

TEST_F(MainWindowTest, HomePageLinkAndMorePluginsButtonOpenTheirPages) {
    SelectPage(3);
    QTest::mouseClick(Find<QLabel>("lbl_url"), Qt::LeftButton);
    SelectPage(2);
    QTest::mouseClick(Find<QPushButton>("load_plug"), Qt::LeftButton);
    ASSERT_EQ(shell.openedUrls.size(), 2u);
    EXPECT_EQ(QString::fromStdString(shell.openedUrls[0]), Text("lbl_url"));
}

TEST_F(MainWindowTest, HintsShowAsToolTips) {
    EXPECT_EQ(Find<QWidget>("okbtn")->toolTip(), "");  // the model shows no hint for it
    EXPECT_EQ(Find<QWidget>("basech")->toolTip(), QString::fromStdU16String(app.main.basech.hint));
    EXPECT_FALSE(Find<QWidget>("basech")->toolTip().isEmpty());
}

TEST_F(MainWindowTest, AboutTextBreaksItsLinesAtCarriageReturns) {
    const QString about = Text("lbl_about");
    EXPECT_TRUE(about.startsWith("\nQuorvel build 26.\n"));
    EXPECT_FALSE(about.contains('\r'));
}

}  // namespace
}  // namespace qrv
