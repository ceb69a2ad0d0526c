/*
 * Drives the mistakes drill through the real Qt main window, once for each language pack. The
 * fixture builds a program folder with the pack, the plug-in and a three-entry base, and starts an
 * Application with a fake shell and a manual clock. It records plug-in messages and entry-state
 * reports through the application's callbacks, then clicks and types with QTest. Tests cover the
 * non-modal options dialog and its stored choices, the account text and bar notice after a pass,
 * and opening the mistakes base only after the end-of-base or stop broadcast has finished. They
 * also check that every text fits its label.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/application.h"
#include "support/named_widgets.h"
#include "platform/text.h"
#include "support/fake_shell.h"
#include "support/program_folder.h"
#include "support/trainer_fixture.h"
#include "support/text_fits.h"
#include "u_plug_msg.h"
#include "ui/main_window.h"

namespace qrv {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads the file in binary, so CRLF bytes are compared exactly.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The mistakes drill in the real window, its options chosen beforehand, in each language.
class MistakesWindowTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string language = GetParam();
        test::AddBuiltPack(folder.path, language);
        test::AddBuiltPlugin(folder.path, "mistakes");
        std::ofstream(folder.path / "settings.ini")
            << test::QuietSettings("Language=" + language + "\r\n") << "[Plugins]\r\nmistakes.so=1\r\n";
        pets = folder.WriteBase("pets.qrv",
                                "Katze\r\n[ˈkatsə]\r\ncat\r\nHund\r\n[hʊnt]\r\ndog\r\nFuchs\r\n[fʊks]\r\nfox\r\n");
        drill = folder.path / "Bases" / "pets - mistakes.qrv";
    }
    void Start() {
        // The Application is built only here, so tests can write the options file first.
        app = std::make_unique<Application>(ProgramEnvironment{folder.path, shell, clock});
        ASSERT_TRUE(app->Start());
        // The hooks are set once Start has returned, so nothing sent during start-up is recorded.
        app->main.Plugins.onMessage = [this](int32_t code) { messages.push_back(code); };
        app->main.Plugins.onTrInfo = [this](const TrInfo& info) { reported.push_back(info.basePath); };
        window = std::make_unique<MainWindow>(*app);
        window->Show();
    }
    void TearDown() override {
        // The window was built from *app, so it is destroyed first.
        window.reset();
        app.reset();
    }
    void Choose(bool onEarlyFinish, bool openAtOnce) {
        // Written with LF endings, with the bools streamed as 0 or 1. The dialog's own save writes
        // CRLF.
        std::ofstream(folder.path / "Plugins" / "mistakes.ini")
            << "[Mistakes]\nAlso on an early finish=" << onEarlyFinish
            << "\nOpen the mistakes base at once=" << openAtOnce << "\n";
    }
    template <class W>
    W* Find(const char* name) const {
        return test::FindNamed<W>(window->Widget(), name);
    }
    void OpenPets() {
        // The fake shell answers the open dialog with the pets path.
        shell.dialogAnswers.push_back(pets.u16string());
        QTest::mouseClick(Find<QPushButton>("basech"), Qt::LeftButton);
    }
    void Answer(const char* text) {
        QTest::keyClicks(Find<QLineEdit>("iword"), QString::fromUtf8(text));
        QTest::keyClick(Find<QLineEdit>("iword"), Qt::Key_Return);
    }
    QDialog* OpenOptions() {
        app->main.pluglist.itemIndex = 0;
        app->main.plugs_optClick();
        std::vector<QDialog*> found;
        // Top-level widgets are searched by object name. Finding exactly one, both times it is
        // opened, shows that the dialog is reused and not made again.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("mistakes_window")) found.push_back(qobject_cast<QDialog*>(top));
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? nullptr : found.front();
    }
    // As the learner closes it, a minute after the pass ended.
    void CloseStatistics() {
        clock.Advance(60'000);
        // The exit button is clicked only if the statistics window is open; the window is then
        // rendered so the bar shows the new text.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("f_stats") && top->isVisible())
                QTest::mouseClick(top->findChild<QPushButton*>(QStringLiteral("exitbtn")), Qt::LeftButton);
        window->Render();
    }
    QString Bar() const { return Find<QLabel>("servbar")->text(); }
    // The notice of `entries` kept in pets - mistakes.qrv, in the test's language.
    QString Drilling(int entries) const {
        // The notice format of the test's language, filled with the count.
        const QString words = std::string(GetParam()) == "Russian" ? QStringLiteral("%1 на повтор: pets - mistakes.qrv")
                                                                     : QStringLiteral("%1 to drill: pets - mistakes.qrv");
        return words.arg(entries);
    }
    // The bar's text, and whether it fits the bar.
    void ExpectBarFits() {
        window->Render();
        auto* bar = Find<QLabel>("servbar");
        EXPECT_FALSE(bar->text().isEmpty());
        EXPECT_LE(QFontMetrics(bar->font()).horizontalAdvance(bar->text()), bar->contentsRect().width())
            << bar->text().toStdString();
    }

    test::ProgramFolder folder;
    fs::path pets, drill;
    test::FakeShell shell;
    ManualClock clock;
    std::unique_ptr<Application> app;
    std::unique_ptr<MainWindow> window;
    std::vector<int32_t> messages;
    std::vector<std::u16string> reported;  // the base path of each entry state
};

TEST_P(MistakesWindowTest, TheOptionsWindowIsReusedStoresEachChoiceAtOnceAndEveryTextFits) {
    Start();
    QDialog* options = OpenOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isVisible());
    // The dialog is not modal, so the main window stays usable while it is open.
    EXPECT_FALSE(options->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    auto* early = options->findChild<QCheckBox*>(QStringLiteral("mistakes_on_early_finish"));
    auto* open = options->findChild<QCheckBox*>(QStringLiteral("mistakes_open_at_once"));
    ASSERT_TRUE(early && open);
    EXPECT_FALSE(early->isChecked());
    EXPECT_FALSE(open->isChecked());
    // Clicks near the left edge, where the check mark is drawn, rather than in the middle of the
    // box's text.
    QTest::mouseClick(open, Qt::LeftButton, {}, QPoint(8, open->height() / 2));
    // The choice is written at once, and both keys are written with CRLF endings.
    EXPECT_EQ(ReadBytes(folder.path / "Plugins" / "mistakes.ini"),
              "[Mistakes]\r\nAlso on an early finish=0\r\nOpen the mistakes base at once=1\r\n");
    EXPECT_FALSE(options->findChild<QLabel*>(QStringLiteral("mistakes_problem"))->isVisible());
    EXPECT_EQ(OpenOptions(), options);

    test::ExpectEveryTextFits(options);
    options->findChild<QPushButton*>(QStringLiteral("mistakes_close"))->click();
    EXPECT_FALSE(options->isVisible());
}

TEST_P(MistakesWindowTest, TheWindowTellsOfTheLastPassAndTheBarHoldsItsShortForm) {
    Start();
    OpenPets();
    Answer("cat");
    // Only "dig" is wrong, so only Hund is saved.
    Answer("dig");
    Answer("fox");
    EXPECT_EQ(ReadBytes(drill), "Hund\r\n[hʊnt]\r\ndog\r\n");
    CloseStatistics();
    EXPECT_EQ(Bar(), Drilling(1));
    ExpectBarFits();
    QDialog* options = OpenOptions();
    ASSERT_NE(options, nullptr);
    // Lets pending layout run before the label's size is checked.
    QApplication::processEvents();
    auto* account = options->findChild<QLabel*>(QStringLiteral("mistakes_account"));
    EXPECT_TRUE(account->isVisible());
    // Zero-width spaces are removed before the path is searched for, since they sit in the account
    // text and give the long path places to wrap.
    EXPECT_TRUE(account->text().remove(QChar(0x200B)).contains(QString::fromStdString(drill.string())))
        << account->text().toStdString();
    // The label is at least as tall as its wrapped text needs.
    EXPECT_GE(account->height(), account->heightForWidth(account->width()));
    EXPECT_LE(options->width(), 480);  // a long path wraps
}

// The trainer's end of a base goes on after PM_BASE_DONE: the base opens only once that is over.
TEST_P(MistakesWindowTest, TheMistakesBaseOpensOnceTheEndOfTheBaseIsOver) {
    Choose(false, true);
    Start();
    OpenPets();
    Answer("cat");
    Answer("dog");
    // The wrong last answer ends the base. Right after the end, pets is still open and the last
    // message is PM_BASE_DONE.
    Answer("fix");
    Tf_main& main = app->main;
    EXPECT_EQ(main.CurrentIndex, 0);
    EXPECT_EQ(main.BaseFileName, pets.string());
    EXPECT_EQ(messages.back(), PM_BASE_DONE);
    const std::string settings = ReadBytes(folder.path / "settings.ini");
    // Settings and control states are taken before the queued opening, to show that opening
    // changes neither.
    const std::vector<bool> options = {main.remopbase.checked, main.blocknotif.checked, main.statorph.checked,
                                       main.showbtn.enabled, main.fintrain.enabled};

    // Runs the queued opening of the mistakes base.
    QApplication::processEvents();
    EXPECT_EQ(main.BaseFileName, drill.string());
    EXPECT_EQ(main.CurrentIndex, 1);
    EXPECT_EQ(main.WordCountN(), 1);
    EXPECT_EQ(main.word.text, u"Fuchs");
    EXPECT_TRUE(app->stats.f_stats.visible);
    // The statistics still show the pass that ended, not the newly opened base.
    EXPECT_EQ(app->stats.wrongw.text, u"1");  // the statistics of the pass that ended
    EXPECT_EQ(app->stats.allcount.text, u"3");
    // The last reported entry state names the mistakes base.
    EXPECT_EQ(reported.back(), drill.u16string());
    EXPECT_EQ((std::vector<bool>{main.remopbase.checked, main.blocknotif.checked, main.statorph.checked,
                                 main.showbtn.enabled, main.fintrain.enabled}),
              options);
    EXPECT_EQ(ReadBytes(folder.path / "settings.ini"), settings);
    CloseStatistics();
    EXPECT_EQ(Bar(), Drilling(1));
    ExpectBarFits();
    EXPECT_EQ(Find<QLabel>("word")->text(), QStringLiteral("Fuchs"));
}

// Inside the broadcast of PM_TRAINING_STOPPED the plug-ins after this one would hear the new base first.
TEST_P(MistakesWindowTest, AfterAnEarlyFinishTheMistakesBaseOpensOnceEveryPlugInHeardOfIt) {
    Choose(true, true);
    Start();
    OpenPets();
    // One wrong answer, then an early finish.
    Answer("cut");
    const size_t states = reported.size();
    QTest::mouseClick(Find<QPushButton>("fintrain"), Qt::LeftButton);
    EXPECT_EQ(messages.back(), PM_TRAINING_STOPPED);
    // No entry state is reported during the stop broadcast, so no plug-in hears of the new base
    // before the stop.
    EXPECT_EQ(reported.size(), states);
    EXPECT_EQ(app->main.CurrentIndex, 0);

    // Once events run, the mistakes base opens at its first entry.
    QApplication::processEvents();
    EXPECT_EQ(app->main.BaseFileName, drill.string());
    EXPECT_EQ(app->main.CurrentIndex, 1);
    EXPECT_EQ(app->main.word.text, u"Katze");
    CloseStatistics();
    ExpectBarFits();
}

// However long the statistics window stays open, the bar says where the mistakes went once it is closed, and
// keeps saying so until the next answer.
TEST_P(MistakesWindowTest, TheBarSaysWhereTheMistakesWentOnceTheStatisticsWindowIsClosed) {
    Start();
    OpenPets();
    Answer("cat");
    Answer("dig");
    Answer("fix");
    ASSERT_TRUE(app->stats.f_stats.visible);
    // The statistics window stays open for an hour before it is closed.
    clock.Advance(3'600'000);
    CloseStatistics();
    // "dig" and "fix" were both wrong, so two entries are kept.
    EXPECT_EQ(Bar(), Drilling(2));
    EXPECT_TRUE(Find<QLabel>("servbar")->isVisible());
    ExpectBarFits();
    clock.Advance(60'000);
    window->Render();
    EXPECT_EQ(Bar(), Drilling(2));
    // The fake shell's menu picks the first remembered base, and opening it clears the notice.
    shell.menuAnswers.push_back(0);  // the first remembered base
    QTest::mouseClick(Find<QPushButton>("basech"), Qt::LeftButton);
    window->Render();
    EXPECT_EQ(Bar(), QString());
}

TEST_P(MistakesWindowTest, ThePlugInsPageShowsItsNameAndDescriptionWhole) {
    Start();
    app->main.pluglist.itemIndex = 0;
    app->main.pluglistClick();
    window->Render();
    // The name and description come from the language pack, and each must fit its label unwrapped.
    for (const char* name : {"plug_name", "plug_desc"}) {
        auto* panel = Find<QLabel>(name);
        EXPECT_FALSE(panel->text().isEmpty()) << name;
        EXPECT_LE(QFontMetrics(panel->font()).horizontalAdvance(panel->text()), panel->contentsRect().width())
            << panel->text().toStdString();
    }
}

// Runs each test once with the English pack and once with the Russian one; GetParam gives the
// pack's name.
INSTANTIATE_TEST_SUITE_P(Languages, MistakesWindowTest, ::testing::Values("English", "Russian"));

}  // namespace
}  // namespace qrv
