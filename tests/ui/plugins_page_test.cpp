#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "scripted_libraries.h"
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
        W* widget = window->Widget()->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void SelectPage(int index) {
        QTabBar* bar = Find<QTabWidget>("pc")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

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

TEST_F(PluginsPageTest, TestModuleHidesTheSettingsAndPluginsTabs) {
    libs.ScriptedModule(9);
    Start();
    QTabWidget* tabs = Find<QTabWidget>("pc");
    EXPECT_TRUE(tabs->isTabVisible(0));
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_FALSE(tabs->isTabVisible(2));
    EXPECT_TRUE(tabs->isTabVisible(3));
}

}  // namespace
}  // namespace qrv
