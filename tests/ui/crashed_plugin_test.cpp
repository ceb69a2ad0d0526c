#include <gtest/gtest.h>

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include "app/application.h"
#include "support/modal_answer.h"
#include "plugin_host/crash_record.h"
#include "support/scripted_libraries.h"
#include "support/program_folder.h"
#include "ui/main_window.h"
#include "ui/qt_shell.h"

namespace qrv {
namespace {

// The program's own shell shows the box at start-up, before the window; the window then lists the plug-in off.
TEST(CrashedPluginWindow, StartUpSaysInABoxWhichPluginWasSwitchedOff) {
    test::ProgramFolder folder;
    test::ScriptedLibraries libs{folder.path};
    libs.Scripted("counter.so", 1, u"Счётчик слов");
    folder.WriteFile("settings.ini", "[QRV Configuration]\r\nLanguage=English\r\n[Plugins]\r\ncounter.so=1\r\n");
    folder.WriteFile(kCrashRecordFile, FormatCrashRecord({"Plugins/counter.so", u"Счётчик слов", false}));
    QtShell shell;
    ManualClock clock;
    QStringList shown;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    test::WhenOpened([&](QWidget* open) {
        auto* box = qobject_cast<QMessageBox*>(open);
        ASSERT_NE(box, nullptr);
        shown << box->text();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    Application app({folder.path, shell, clock});
    ASSERT_TRUE(app.Start());
    MainWindow window(app);
    shell.SetMainWindow(window.Widget());
    window.Show();

    EXPECT_EQ(shown,
              QStringList(QString::fromUtf8("The plug-in Счётчик слов (Plugins/counter.so) stopped the program the "
                                            "last time it ran, and has been switched off. You can switch it on "
                                            "again on the Plug-ins page.")));
    EXPECT_EQ(icon, QMessageBox::Warning);
    auto* list = window.Widget()->findChild<QListWidget*>(QStringLiteral("pluglist"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("[off] Счётчик слов"));
}

}  // namespace
}  // namespace qrv
