/*
 * For each editor language, shows the editor window on a one-word base and checks that the editor
 * with its find bar open, the import dialog and the dialog choosing a deck's fields leave
 * UnnamedControls with nothing to report.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "accessibility/accessible_tree.h"
#include "editor/import.h"
#include "editor_ui/columns_dialog.h"
#include "editor_ui/editor_window.h"
#include "editor_ui/import_dialog.h"
#include "support/fake_editor_shell.h"

namespace qrv::editor {
namespace {

class EditorNames : public ::testing::TestWithParam<EditorTexts::Language> {
protected:
    void SetUp() override {
        // The base holds a word, a transcription and a Cyrillic translation on CRLF lines.
        file = folder.Write("Bases/animals.qrv", "cat\r\n[kæt]\r\nкошка\r\n");
        window.show();
        // Start runs only once the window is exposed on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Start(file);
    }

    // Members are built in the order they are declared, and the window takes the folder's path,
    // the texts and the shell, so it must stay last.
    test::TempFolder folder;
    test::FakeEditorShell shell;
    EditorTexts texts{GetParam()};
    std::filesystem::path file;
    EditorWindow window{folder.path, texts, shell};
};

TEST_P(EditorNames, EveryControlOfTheEditorHasAName) {
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);  // the find bar, with its field
    // Asserted so that the check below runs with the find field shown.
    ASSERT_TRUE(window.findChild<QLineEdit*>(QStringLiteral("findText"))->isVisible());
    EXPECT_EQ(::qrv::test::UnnamedControls(&window), std::vector<std::string>());
}

TEST_P(EditorNames, EveryControlOfTheImportDialogHasAName) {
    ImportDialog dialog(texts, u"words.csv", "word,translation\ncat,кошка\n", ImportOptions{}, &window);
    EXPECT_EQ(::qrv::test::UnnamedControls(&dialog), std::vector<std::string>());
}

TEST_P(EditorNames, EveryControlOfTheFieldChoiceOfADeckHasAName) {
    const SourceTable deck =
        ReadSource(SourceFormat::AnkiText, "#separator:tab\n#columns:Front\tBack\ncat\tкошка\n", {});
    // The columns dialog is built from the parsed deck, so a failed parse stops the test here.
    ASSERT_FALSE(deck.failure);
    ColumnsDialog dialog(texts, u"deck.txt", deck, &window);
    EXPECT_EQ(::qrv::test::UnnamedControls(&dialog), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(InEachLanguage, EditorNames,
                         ::testing::Values(EditorTexts::Language::English, EditorTexts::Language::Russian));

}  // namespace
}  // namespace qrv::editor
