#include "ui/qt_translations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include "app/application.h"
#include "support/fake_shell.h"
#include "support/program_folder.h"
#include "ui/main_window.h"

namespace qrv {
namespace {

QString StandardCancelText() {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

const char* const kContext = "QFileDialog";
const char* const kSource = "Look in:";

TEST(QtTranslations, QtTextsFollowTheLoadedPack) {
    const QString english = QCoreApplication::translate(kContext, kSource);
    const struct {
        const char16_t* pack;
        bool translated;
    } cases[] = {{u"Russian", true}, {u"English", false}, {u"russian", true}, {u"Klingon", false}, {u"", false}};
    QtTranslations translations;
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.pack).toStdString());
        translations.Follow(c.pack);
        EXPECT_EQ(QCoreApplication::translate(kContext, kSource) != english, c.translated);
    }
}

TEST(QtTranslations, TheWindowWithTheRussianPackGetsRussianStandardButtons) {
    const QString englishCancel = StandardCancelText();
    test::ProgramFolder folder;
    std::filesystem::copy_file(std::filesystem::path(QRV_PROGRAM_DIR) / "Langs" / "Russian.dll",
                               folder.path / "Langs" / "Russian.dll");
    std::ofstream(folder.path / "settings.ini") << "[QRV Configuration]\nLanguage=Russian\nRemembering opened base=0\n";
    test::FakeShell shell;
    ManualClock clock;
    {
        Application app{{folder.path, shell, clock}};
        ASSERT_TRUE(app.Start());
        MainWindow window(app);
        window.Show();
        EXPECT_NE(StandardCancelText(), englishCancel);
        EXPECT_NE(QCoreApplication::translate(kContext, kSource), QString::fromLatin1(kSource));
    }
    EXPECT_EQ(StandardCancelText(), englishCancel);  // the window's end takes its translations along
}

}  // namespace
}  // namespace qrv
