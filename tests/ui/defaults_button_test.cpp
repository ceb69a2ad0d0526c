#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "support/named_widgets.h"
#include "platform/ini_file.h"
#include "platform/settings_keys.h"
#include "support/fake_shell.h"
#include "support/program_folder.h"
#include "ui/main_window.h"

namespace qrv {
namespace {

namespace fs = std::filesystem;

// The Defaults button of the real Settings page, pressed by a user whose locale the program was started in.
TEST(DefaultsButton, KeepsTheLanguageOfTheUsersLocale) {
    const struct {
        const char* name;
        LocaleVariables locale;  // LC_ALL, LC_MESSAGES, LANG
        const char* deutschTexts;  // the texts of a pack Deutsch.dll, if there is one
        const char* chosen;
        const char* trainingTab;  // the Training page's caption afterwards
    } cases[] = {
        {"an English desktop", {"", "", "en_GB.UTF-8"}, nullptr, "English", "Training"},
        {"LC_MESSAGES over LANG", {"", "en_US.UTF-8", "ru_RU.UTF-8"}, nullptr, "English", "Training"},
        {"a German desktop without a German pack", {"de_DE.UTF-8", "", ""}, nullptr, "English", "Training"},
        {"a Russian desktop", {"", "", "ru_RU.UTF-8"}, nullptr, "Russian", "Тренировка"},
        {"a pack named in German holding the Russian texts", {"", "", "ru_RU.UTF-8"}, "Russian", "Deutsch",
         "Тренировка"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ProgramFolder folder;
        test::AddBuiltPack(folder.path, "Russian");
        if (c.deutschTexts)
            fs::copy_file(fs::path(QRV_PROGRAM_DIR) / "Langs" / (std::string(c.deutschTexts) + ".dll"),
                          folder.path / "Langs" / "Deutsch.dll");
        // The user chose another language once; Defaults takes the locale's again.
        std::ofstream(folder.path / "settings.ini")
            << "[QRV Configuration]\r\nLanguage=" << (std::string(c.chosen) == "Russian" ? "English" : "Russian")
            << "\r\nHiding translation time=40\r\n";
        test::FakeShell shell;
        ManualClock clock;
        Application app({folder.path, shell, clock, {}, c.locale});
        ASSERT_TRUE(app.Start());
        MainWindow window(app);
        window.Show();
        test::ClickPageTab(window.Widget(), 1);

        QTest::mouseClick(test::FindNamed<QPushButton>(window.Widget(), "set_defbtn"), Qt::LeftButton);
        auto* pages = test::FindNamed<QTabWidget>(window.Widget(), "pc");
        EXPECT_EQ(pages->currentIndex(), 0);
        EXPECT_EQ(pages->tabText(0).toStdString(), c.trainingTab);
        const IniFile settings(folder.path / "settings.ini");
        EXPECT_EQ(settings.ReadString(keys::kConfig, keys::kLanguage, ""), c.chosen);
        EXPECT_EQ(settings.ReadInteger(keys::kConfig, keys::kHidingTime, 0), 10);
        test::ClickPageTab(window.Widget(), 1);
        EXPECT_EQ(test::FindNamed<QComboBox>(window.Widget(), "langch")->currentText().toStdString(), c.chosen);
    }
}

}  // namespace
}  // namespace qrv
