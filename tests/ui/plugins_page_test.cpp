#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include "mistakes/mistakes_texts.h"
#include "support/named_widgets.h"
#include "support/shown_main_window.h"
#include "progress/progress_texts.h"
#include "review/review_texts.h"
#include "support/scripted_libraries.h"
#include "speech/speech_texts.h"
#include "spy/spy_texts.h"
#include "support/fake_shell.h"
#include "support/program_folder.h"
#include "u_plug_msg.h"
#include "ui/main_window.h"

namespace qrv {
namespace {

// The Plug-ins page through its real widgets, with a real plug-in library in the program folder.
class PluginsPageTest : public ::testing::Test {
protected:
    void Start() {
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
    void TakeThePageAndClickARow(const std::function<void()>& take);
    void SelectPage(int index) { test::ClickPageTab(window->Widget(), index); }

    test::ProgramFolder folder;
    test::ScriptedLibraries libs{folder.path};
    test::FakeShell shell;
    ManualClock clock;
    std::unique_ptr<Application> app;
    std::unique_ptr<MainWindow> window;
};

TEST_F(PluginsPageTest, ClickingARowShowsThePluginAndTheButtonsSwitchIt) {
    libs.Scripted("alpha.so", 1, u"Alpha").info.VersionMajor = 3;
    Start();
    SelectPage(2);
    auto* list = Find<QListWidget>("pluglist");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdU16String(), app->main.LanguageText(87) + u" Alpha");
    EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 13);
    EXPECT_FALSE(Find<QPushButton>("plug_on")->isEnabled());

    list->setFocus(Qt::TabFocusReason);  // Qt makes the first row current, unselected, on its own
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(app->main.pluglist.itemIndex, 0);
    EXPECT_EQ(Find<QLabel>("plug_name")->text(), "Alpha");
    EXPECT_EQ(Find<QLabel>("plug_ver")->text(), "3.0");
    ASSERT_TRUE(Find<QPushButton>("plug_on")->isEnabled());

    QTest::mouseClick(Find<QPushButton>("plug_on"), Qt::LeftButton);
    EXPECT_EQ(list->item(0)->text().toStdU16String(), app->main.LanguageText(86) + u" Alpha");
    EXPECT_FALSE(Find<QPushButton>("plug_on")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("plug_off")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("plugs_opt")->isEnabled());
    EXPECT_EQ(libs.MessagesTo(1), std::vector<int32_t>{PM_PLUGIN_START});

    QTest::mouseClick(Find<QPushButton>("plugs_opt"), Qt::LeftButton);
    EXPECT_EQ(libs.Count(1, SCRIPTED_SHOW_OPTIONS), 1);
}

// Taking the page puts the focus into the list, and Qt makes its first row current on its own: that is no
// choice of the user's, so nothing is selected and the three buttons stay disabled until a row is clicked.
void PluginsPageTest::TakeThePageAndClickARow(const std::function<void()>& take) {
    libs.Scripted("alpha.so", 1, u"Alpha");
    libs.Scripted("beta.so", 2, u"Beta");
    folder.WriteFile("settings.ini", "[QRV Configuration]\r\nLanguage=English\r\n[Plugins]\r\nalpha.so=1\r\n");
    Start();
    window->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
    Find<QWidget>("basech")->setFocus(Qt::OtherFocusReason);
    take();
    auto* list = Find<QListWidget>("pluglist");
    ASSERT_EQ(Find<QTabWidget>("pc")->currentIndex(), 2);
    ASSERT_TRUE(list->hasFocus());  // where Qt picks a row by itself
    EXPECT_EQ(app->main.pluglist.itemIndex, -1);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    for (const char* button : {"plug_on", "plug_off", "plugs_opt"})
        EXPECT_FALSE(Find<QPushButton>(button)->isEnabled()) << button;
    for (const char* panel : {"plug_name", "plug_ver", "plug_author", "plug_desc"})
        EXPECT_EQ(Find<QLabel>(panel)->text(), "") << panel;

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(app->main.pluglist.itemIndex, 0);
    EXPECT_EQ(Find<QLabel>("plug_name")->text(), "Alpha");
    EXPECT_FALSE(Find<QPushButton>("plug_on")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("plug_off")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("plugs_opt")->isEnabled());
}

TEST_F(PluginsPageTest, AClickOnTheTabSelectsNoPlugin) {
    TakeThePageAndClickARow([this] { SelectPage(2); });
}

TEST_F(PluginsPageTest, CtrlTabSelectsNoPlugin) {
    TakeThePageAndClickARow([this] {
        SelectPage(1);
        QWidget* box = Find<QWidget>("remopbase");
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    });
}

TEST_F(PluginsPageTest, TestModuleHidesTheSettingsAndPluginsTabs) {
    libs.ScriptedModule(9);
    Start();
    QTabWidget* tabs = Find<QTabWidget>("pc");
    EXPECT_TRUE(tabs->isTabVisible(0));
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_FALSE(tabs->isTabVisible(2));
    EXPECT_TRUE(tabs->isTabVisible(3));
}

// The bundled plug-ins in the order the page lists them, with the texts each shows.
struct BundledPlugin {
    const char* file;
    const char* window;  // the object name of its options window
    kit::Text name, description, title;
};
const BundledPlugin kBundled[] = {
    {"mistakes", "mistakes_window", mistakes::texts::kName, mistakes::texts::kDescription,
     mistakes::texts::kTitle},
    {"progress", "progress_window", progress::texts::kName, progress::texts::kDescription,
     progress::texts::kTitle},
    {"review", "review_window", review::texts::kName, review::texts::kDescription,
     review::texts::kTitle},
    {"speech", "speech_window", speech::texts::kName, speech::texts::kDescription,
     speech::texts::kTitle},
    {"spy", "spy_window", spy::texts::kName, spy::texts::kDescription,
     spy::texts::kTitle},
};

QString InLanguage(const kit::Text& text, bool russian) {
    return QString::fromStdU16String(std::u16string(russian ? text.russian : text.english));
}

QWidget* TopLevelNamed(const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String(name) && top->isVisible()) return top;
    return nullptr;
}

// The plug-ins speak the language of the pack's texts, as the window does, whatever the pack is called.
TEST(PluginsPageLanguage, PlugInsSpeakTheLanguageOfThePacksTexts) {
    const struct {
        const char* name;
        const char* pack;   // the pack file's name, the language chosen
        const char* texts;  // the built pack it is a copy of
        bool russian;
    } cases[] = {
        {"Deutsch.dll holding the Russian texts", "Deutsch", "Russian", true},
        {"Russian.dll holding the English texts", "Russian", "English", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ProgramFolder folder;
        std::filesystem::copy_file(std::filesystem::path(QRV_PROGRAM_DIR) / "Langs" / (std::string(c.texts) + ".dll"),
                                   folder.path / "Langs" / (std::string(c.pack) + ".dll"));
        std::ofstream settings(folder.path / "settings.ini");
        settings << "[QRV Configuration]\r\nLanguage=" << c.pack << "\r\nRemembering opened base=0\r\n[Plugins]\r\n";
        for (const BundledPlugin& plugin : kBundled) {
            test::AddBuiltPlugin(folder.path, plugin.file);
            settings << plugin.file << ".so=1\r\n";
        }
        settings.close();
        test::StartedWindow window(folder.path);
        ASSERT_TRUE(window.started);
        test::ClickPageTab(window.Widget(), 2);
        auto* list = test::FindNamed<QListWidget>(window.Widget(), "pluglist");
        ASSERT_EQ(list->count(), static_cast<int>(std::size(kBundled)));

        for (int row = 0; row < list->count(); ++row) {
            const BundledPlugin& plugin = kBundled[row];
            SCOPED_TRACE(plugin.file);
            const auto spoken = [&c](const kit::Text& text) { return InLanguage(text, c.russian); };
            EXPECT_TRUE(list->item(row)->text().endsWith(spoken(plugin.name)));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
            EXPECT_EQ(test::FindNamed<QLabel>(window.Widget(), "plug_name")->text(), spoken(plugin.name));
            QTest::mouseClick(test::FindNamed<QPushButton>(window.Widget(), "plugs_opt"), Qt::LeftButton);
            QWidget* options = TopLevelNamed(plugin.window);
            ASSERT_NE(options, nullptr);
            EXPECT_EQ(options->windowTitle(), spoken(plugin.title));
            options->close();
        }
    }
}

// What a user reads of a tool tip.
QString PlainText(const QString& richOrPlain) {
    QTextDocument document;
    document.setHtml(richOrPlain);
    return document.toPlainText();
}

// Shows the widget's tool tip as resting the mouse on it does, and gives the label that shows it.
QLabel* HoverForToolTip(QWidget* widget) {
    const QPoint centre = widget->rect().center();
    QHelpEvent hover(QEvent::ToolTip, centre, widget->mapToGlobal(centre));
    QApplication::sendEvent(widget, &hover);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible()) return static_cast<QLabel*>(top);
    return nullptr;
}

// Descriptions of a few lines in a one-line panel: the panel shows where the text is cut, and the whole
// text is its tool tip, wrapped to the screen, and its accessible description.
class WholeDescription : public ::testing::TestWithParam<const char*> {};

TEST_P(WholeDescription, EveryPlugInsDescriptionCanBeReadWhole) {
    const bool russian = std::string(GetParam()) == "Russian";
    test::ProgramFolder folder;
    test::AddBuiltPack(folder.path, GetParam());
    std::ofstream(folder.path / "settings.ini") << "[QRV Configuration]\r\nLanguage=" << GetParam() << "\r\n";
    for (const BundledPlugin& plugin : kBundled) test::AddBuiltPlugin(folder.path, plugin.file);
    test::StartedWindow window(folder.path);
    ASSERT_TRUE(window.started);
    test::ClickPageTab(window.Widget(), 2);
    auto* list = test::FindNamed<QListWidget>(window.Widget(), "pluglist");
    ASSERT_EQ(list->count(), static_cast<int>(std::size(kBundled)));
    auto* panel = test::FindNamed<QLabel>(window.Widget(), "plug_desc");
    const QRect placeBefore = panel->geometry();
    int cut = 0;

    for (int row = 0; row < list->count(); ++row) {
        SCOPED_TRACE(kBundled[row].file);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        const QString whole = InLanguage(kBundled[row].description, russian);
        const QString shown = panel->text();
        // A framed label indents its text by half an "x".
        const int room = panel->contentsRect().width() - panel->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(shown), room) << shown.toStdString();
        if (shown != whole) {
            ++cut;
            EXPECT_TRUE(shown.endsWith(QChar(u'…'))) << shown.toStdString();
            EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
        }
        EXPECT_EQ(panel->accessibleDescription(), whole);

        QLabel* tip = HoverForToolTip(panel);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(PlainText(tip->text()), whole);
        EXPECT_LE(tip->width(), panel->screen()->availableGeometry().width());
        QToolTip::hideText();
    }
    EXPECT_GE(cut, 3);  // the long descriptions
    EXPECT_EQ(panel->geometry(), placeBefore);
}

INSTANTIATE_TEST_SUITE_P(Languages, WholeDescription, ::testing::Values("English", "Russian"));

}  // namespace
}  // namespace qrv
