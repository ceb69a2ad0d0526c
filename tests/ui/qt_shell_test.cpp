#include "ui/qt_shell.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/modal_answer.h"

namespace qrv {
namespace {

TEST(QtFileFilter, TurnsDescriptionMaskPairsIntoQtFilters) {
    const struct {
        std::u16string given;
        const char* expected;
    } cases[] = {
        {u"Quorvel base (*.qrv)|*.qrv", "Quorvel base (*.qrv)"},
        {u"Bases|*.qrv", "Bases (*.qrv)"},
        {u"Texts|*.txt;*.text|All files (*.*)|*.*", "Texts (*.txt *.text);;All files (*.*)"},
        {u"Texts (*.txt;*.text)|*.txt;*.text", "Texts (*.txt;*.text)"},
        {u"Базы слов|*.qrv", "Базы слов (*.qrv)"},
        {u"A description without a mask", ""},
        {u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtFileFilter(c.given), QString::fromUtf8(c.expected))
            << QString::fromStdU16String(c.given).toStdString();
}

using test::WhenOpened;

class QtShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        mainWindow.resize(495, 406);
        shell.SetMainWindow(&mainWindow);
    }

    QWidget mainWindow;
    QtShell shell;
};

TEST_F(QtShellTest, PopupMenuListsVisibleItemsAndReturnsTheChosenIndex) {
    QStringList shown;
    WhenOpened([&shown](QWidget* open) {
        auto* menu = qobject_cast<QMenu*>(open);
        ASSERT_TRUE(menu && menu->actions().size() > 1);
        for (const QAction* action : menu->actions()) shown << action->text();
        menu->setActiveAction(menu->actions().at(1));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const int chosen = shell.PopupMenu({u"first", std::nullopt, u"third", u"Other base..."}, {10, 20});
    EXPECT_EQ(shown, QStringList({"first", "third", "Other base..."}));
    EXPECT_EQ(chosen, 2);
}

TEST_F(QtShellTest, PopupMenuDismissedOrEmptyChoosesNothing) {
    WhenOpened([](QWidget* open) { QTest::keyClick(open, Qt::Key_Escape); });
    EXPECT_EQ(shell.PopupMenu({u"first"}, {0, 0}), -1);
    EXPECT_EQ(shell.PopupMenu({std::nullopt, std::nullopt}, {0, 0}), -1);
}

TEST_F(QtShellTest, MessageBoxShowsUtf8TextWithItsIconAndOneButton) {
    mainWindow.show();
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    int buttons = 0;
    WhenOpened([&](QWidget* open) {
        auto* box = qobject_cast<QMessageBox*>(open);
        ASSERT_NE(box, nullptr);
        text = box->text();
        icon = box->icon();
        parent = box->parentWidget();
        buttons = static_cast<int>(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    shell.MessageBox("Не удалось открыть базу «еда.qrv»", BoxIcon::Warning);
    EXPECT_EQ(text, QString::fromUtf8("Не удалось открыть базу «еда.qrv»"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(parent, &mainWindow);
    EXPECT_EQ(buttons, 1);
    mainWindow.hide();
}

TEST_F(QtShellTest, OpenDialogTakesANameThatDoesNotExistYet) {
    const QString folder = QDir::tempPath();
    const struct {
        const char* name;
        QString typed;
        bool accepted;
    } cases[] = {
        {"a missing file", QStringLiteral("quorvel-no-such-base.qrv"), true},
        {"nothing typed", QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WhenOpened([&c](QWidget* open) {
            auto* dialog = qobject_cast<QFileDialog*>(open);
            ASSERT_NE(dialog, nullptr);
            auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nameField, nullptr);
            nameField->setText(c.typed);
            QTest::keyClick(nameField, Qt::Key_Return);
        });
        const auto chosen = shell.OpenFileDialog(folder.toStdString(), u"Bases|*.qrv");
        ASSERT_EQ(chosen.has_value(), c.accepted);
        if (chosen) {
            EXPECT_EQ(QString::fromStdU16String(*chosen), QDir(folder).filePath(c.typed));
        }
    }
}

TEST_F(QtShellTest, ClipboardTakesUtf8Text) {
    shell.SetClipboardText("дом [haʊs]");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("дом [haʊs]"));
    shell.ClearClipboard();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

// The process ends inside the call, with the status given, once every window is hidden; the program's own
// end is a process's, so the test hands in one that records.
TEST(QtShellEnd, EndProgramHidesTheWindowsAndEndsTheProcessWithTheStatus) {
    QWidget window;
    std::vector<std::pair<int, bool>> ends;  // status, whether the window was still visible
    QtShell shell([&](int status) { ends.emplace_back(status, window.isVisible()); });
    for (const int status : {0, 1}) {
        window.show();
        shell.EndProgram(status);
    }
    EXPECT_EQ(ends, (std::vector<std::pair<int, bool>>{{0, false}, {1, false}}));
}

}  // namespace
}  // namespace qrv
