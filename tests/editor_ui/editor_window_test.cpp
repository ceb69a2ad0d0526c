/*
 * Drives the base editor window through real key and mouse events and checks what the table,
 * title, status label, clipboard and saved file show afterwards. The fixture writes a two-entry
 * base into a temporary folder and shows an EditorWindow over a FakeEditorShell. The tests read
 * the shell's played sounds, message boxes, guesses and clipboard, and set the file a dialog
 * answers with. The fixture waits until the window is exposed, then opens the base. The import and
 * column dialogs are tested on their own, and the built qrv_editor is run as a shell command with
 * no display.
 */
#include "editor_ui/editor_window.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <cstdlib>

#include "editor/anki_text.h"
#include "editor/kvtml.h"
#include "editor_ui/columns_dialog.h"
#include "editor_ui/import_dialog.h"
#include "sound/sounds_writer.h"
#include "support/fake_editor_shell.h"
#include "support/text_fits.h"

namespace qrv::editor {
namespace {

using namespace std::string_literals;

using test::FakeEditorShell;
using test::ReadBytes;
using test::TempFolder;

// Each entry is three CRLF-ended lines (word, transcription, translation), so this is two entries:
// rows 0 and 1 of the table, columns 0 to 2.
constexpr const char* kBase = "cat\r\n[kæt]\r\nкошка\r\ndog\r\n[dɒɡ]\r\nсобака\r\n";

class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = folder.Write("Bases/animals.qrv", kBase);
        window = std::make_unique<EditorWindow>(folder.path, texts, shell);
        window->show();
        // Start comes only after the window is exposed, so focus and the key events the tests send
        // can reach its widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->Start(file);
    }

    QTableView* Table() const { return window->Table(); }
    // Reads the display text through the model, so the tests check what the table shows rather
    // than the editor's own data.
    QString Cell(int row, int column) const { return Table()->model()->index(row, column).data().toString(); }
    // QTest::keyClicks knows only ASCII; a key event carries any text.
    void Type(const QString& text) {
        // Every character rides on a Key_A press whose text is that character; the editor takes
        // the text, so the key code does not matter.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_A, QString(ch), Qt::NoModifier);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Goes to whichever widget has focus, so the same call reaches the table or an open cell
        // editor.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // The status label is found by object name, so renaming it in the window breaks every check
    // that uses this.
    QString EntryStatus() const { return window->findChild<QLabel*>(QStringLiteral("entryStatus"))->text(); }

    TempFolder folder;
    FakeEditorShell shell;
    EditorTexts texts;
    std::filesystem::path file;
    std::unique_ptr<EditorWindow> window;
};

TEST_F(EditorWindowTest, AnEntryWithARecordingIsMarkedBesideItsNumberAndCtrlRPlaysIt) {
    sound::SoundsWriter writer(file);
    // Stores a recording and ties it to the word side of the dog/собака entry, the second row.
    writer.Tie(sound::Side::Word, "dog", "собака", writer.Store("dog.ogg", "woof").name);
    // Finish gives no value when the recording was written; any value is an error.
    ASSERT_EQ(writer.Finish(), std::nullopt);
    // Opening the base again makes the window read the recording just written.
    window->Start(file);
    QAbstractItemModel* model = Table()->model();
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    // Only the row with a recording gets the note sign after its number; row 0 stays a bare "1".
    EXPECT_EQ(model->headerData(1, Qt::Vertical).toString(), QStringLiteral("2 \u266A"));
    EXPECT_TRUE(model->headerData(1, Qt::Vertical, Qt::ToolTipRole).toString().contains(QStringLiteral("Ctrl+R")));

    Table()->setFocus();
    // The current cell is in row 1, so Ctrl+R should play that row's recording; the fake shell
    // only records the path it is given.
    Table()->setCurrentIndex(model->index(1, 2));
    Key(Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(shell.played.size(), 1u);
    EXPECT_EQ(shell.played[0].filename(), "dog.ogg");
    QAction* play = window->findChild<QAction*>(QStringLiteral("actPlayRecording"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->text(), QStringLiteral("&Play the recording"));
}

TEST_F(EditorWindowTest, EditUndoSaveAndReopenThroughTheWidgets) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("animals.qrv - Quorvel base editor"));
    // Counting is from 1, so the first row reads as entry 1.
    EXPECT_EQ(EntryStatus(), QStringLiteral("Entry 1 of 2"));

    Table()->setFocus();
    Table()->setCurrentIndex(Table()->model()->index(1, 2));
    Type(QStringLiteral("пёс"));  // typing starts editing, replacing the cell
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(1, 2), QStringLiteral("пёс"));
    // The star in the title marks unsaved changes; saving removes it again.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("animals.qrv* - Quorvel base editor"));

    // Enter past the last cell begins a new entry, and Tab and Enter walk through its cells.
    EXPECT_EQ(Table()->model()->rowCount(), 3);
    Type(QStringLiteral("bird"));
    Key(Qt::Key_Tab);
    Type(QStringLiteral("[bɜːd]"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("птица"));
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(2, 0), QStringLiteral("bird"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("[bɜːd]"));
    EXPECT_EQ(Cell(2, 2), QStringLiteral("птица"));
    // Return on bird's last cell began a fourth, empty entry, which is why the status reads 4 of
    // 4.
    Key(Qt::Key_Escape);
    EXPECT_EQ(EntryStatus(), QStringLiteral("Entry 4 of 4"));

    Table()->setFocus();
    QTest::keyClick(Table(), Qt::Key_Z, Qt::ControlModifier);  // the empty fourth row goes
    QTest::keyClick(Table(), Qt::Key_Z, Qt::ControlModifier);  // and the translation of bird
    // Two undos bring the table back to three rows, and bird's translation is empty again.
    EXPECT_EQ(Table()->model()->rowCount(), 3);
    EXPECT_EQ(Cell(2, 2), QString());
    // Ctrl+Y redoes only the last undone step, which is the translation, not the empty row.
    QTest::keyClick(Table(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Cell(2, 2), QStringLiteral("птица"));

    QTest::keyClick(Table(), Qt::Key_S, Qt::ControlModifier);
    // The expected bytes come from kBase with "собака" replaced by "пёс". The 12 is the length of
    // "собака" in UTF-8 bytes: 6 Cyrillic letters of 2 bytes each. The new entry is appended after
    // it.
    EXPECT_EQ(ReadBytes(file),
              std::string(kBase).replace(std::string(kBase).find("собака"), 12, "пёс") + "bird\r\n[bɜːd]\r\nптица\r\n");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("animals.qrv - Quorvel base editor"));

    FakeEditorShell secondShell;
    // A second window with its own shell shares only the folder and texts with the first, so what
    // it opens must come from what the first stored there.
    EditorWindow reopened(folder.path, texts, secondShell);
    reopened.Start(std::nullopt);  // the base edited last
    ASSERT_EQ(reopened.Table()->model()->rowCount(), 3);
    EXPECT_EQ(reopened.Table()->model()->index(1, 2).data().toString(), QStringLiteral("пёс"));
    EXPECT_EQ(reopened.Table()->model()->index(2, 1).data().toString(), QStringLiteral("[bɜːd]"));
}

TEST_F(EditorWindowTest, RowsTravelThroughTheClipboardAsTabSeparatedText) {
    Table()->setFocus();
    Table()->selectRow(0);
    QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier);
    // One selected row copies as its three cells joined by tabs, ending with a newline.
    EXPECT_EQ(shell.clipboard, u"cat\t[kæt]\tкошка\n");
    Table()->setCurrentIndex(Table()->model()->index(1, 0));
    // Pasting with row 1 current inserts the copied row there and pushes dog down, giving three
    // rows.
    QTest::keyClick(Table(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Table()->model()->rowCount(), 3);
    EXPECT_EQ(Cell(1, 0), QStringLiteral("cat"));
    // Alt+Up moves the current row, the pasted copy, to row 0.
    QTest::keyClick(Table(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("cat"));
    EXPECT_EQ(Table()->currentIndex().row(), 0) << "the moved row stays selected";
    // Ctrl+Delete removes the current row, leaving two rows.
    QTest::keyClick(Table(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Table()->model()->rowCount(), 2);
}

TEST_F(EditorWindowTest, FindAndTheIpaPalette) {
    // Ctrl+F on the window shows the find field and moves focus into it.
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    auto* findText = window->findChild<QLineEdit*>(QStringLiteral("findText"));
    ASSERT_TRUE(findText->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), findText);
    Type(QStringLiteral("СОБ"));
    // "СОБ" matches "собака" in row 1, column 2, so the search ignores case.
    QTest::keyClick(findText, Qt::Key_Return);
    EXPECT_EQ(Table()->currentIndex(), Table()->model()->index(1, 2));

    Table()->setFocus();
    Table()->setCurrentIndex(Table()->model()->index(0, 1));
    QTest::keyClick(Table(), Qt::Key_F2);
    // After F2 opens the editor, End puts the cursor after "[kæt]", so the symbol lands at the
    // end.
    Key(Qt::Key_End);
    auto* schwa =
        window->findChild<QDockWidget*>(QStringLiteral("ipaPalette"))->findChild<QToolButton*>(QStringLiteral("ipa_3"));
    // Checking the button's text first means the expected "ə" rests on what the button carries,
    // not on the name ipa_3.
    ASSERT_EQ(schwa->text(), QStringLiteral("ə"));
    QTest::mouseClick(schwa, Qt::LeftButton);
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(0, 1), QStringLiteral("[kæt]ə"));
    Key(Qt::Key_Escape);

    // With no cell being edited, the symbol goes to the end of the current row's transcription.
    Table()->setCurrentIndex(Table()->model()->index(1, 0));
    // Row 1 is current but no editor is open, so the click must find that row's transcription by
    // itself.
    QTest::mouseClick(schwa, Qt::LeftButton);
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("[dɒɡ]ə"));
    Key(Qt::Key_Escape);
}

TEST_F(EditorWindowTest, ImportOfABinaryFileIsRefusedWithAMessage) {
    // fileAnswers is the file the shell returns when the import dialog asks for one; its bytes are
    // not UTF-8 text, despite the .csv name.
    shell.fileAnswers = {folder.Write("program.csv",
                                      "\x7F"
                                      "ELF\x02\x01\x01\0\0\0a,b\n"s)};
    QTest::keyClick(window.get(), Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].icon, BoxIcon::Error);
    EXPECT_EQ(shell.boxes[0].text, texts.Format(Text::NotUtf8Text, {u"program.csv"}));
    // No guessing of import options happens, so no import dialog is shown after the refusal.
    EXPECT_TRUE(shell.guesses.empty());
    EXPECT_EQ(Table()->model()->rowCount(), 2);
    // The refused import leaves the base as it was: two rows and no unsaved-change star.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("animals.qrv - Quorvel base editor"));
}

TEST(ImportPreview, DelimiterHeaderAndMappingAreTheUsersChoice) {
    const EditorTexts texts;
    const std::string data = "word;transcription;translation\ncat;[kæt];кошка\n";
    // GuessImportOptions reads the data and picks ';' as the delimiter and the first line as a
    // header; the dialog starts from that guess.
    ImportDialog dialog(texts, u"words.csv", data, GuessImportOptions(data));
    auto* preview = dialog.findChild<QTableWidget*>(QStringLiteral("importPreview"));
    EXPECT_EQ(preview->columnCount(), 3);
    // With the header counted, the preview holds one data row, and column 2 takes the header's
    // name.
    EXPECT_EQ(preview->rowCount(), 1) << "the header row names the columns";
    EXPECT_EQ(preview->horizontalHeaderItem(2)->text(), QStringLiteral("translation"));
    dialog.findChild<QCheckBox*>(QStringLiteral("importHeader"))->setChecked(false);
    // Unchecking the header turns the first line back into a data row, so two rows show.
    EXPECT_EQ(preview->rowCount(), 2);
    dialog.findChild<QComboBox*>(QStringLiteral("importColumn1"))->setCurrentIndex(0);  // no transcription
    ImportOptions chosen = dialog.Options();
    EXPECT_EQ(chosen.delimiter, ';');
    EXPECT_FALSE(chosen.headerRow);
    // mapping.source gives, for the word, transcription and translation in turn, the source column
    // each takes, or -1 for none. Here they are columns 0 and 2, with no transcription.
    EXPECT_EQ(chosen.mapping.source, (std::array<int, 3>{0, -1, 2}));

    dialog.findChild<QComboBox*>(QStringLiteral("importDelimiter"))->setCurrentIndex(0);  // comma: one column
    EXPECT_EQ(preview->columnCount(), 1);
    // Splitting the ';' data on commas leaves one column. The translation pointed at column 2,
    // which no longer exists, so it falls to -1; the word keeps column 0.
    EXPECT_EQ(dialog.Options().mapping.source, (std::array<int, 3>{0, -1, -1}));
}

// A tab-separated Anki export whose header lines name the columns and mark column 1 as the note
// type. Fields use HTML, as in "<b>cat</b>" and "water<br>(drink)".
constexpr const char* kFrenchDeck =
    "#separator:tab\n#html:true\n#notetype column:1\n#columns:Note type\tFront\tBack\tIPA\tExample\n"
    "Basic\tle chat\t<b>cat</b>\tlə ʃa\tLe chat dort.\nBasic\tla maison\thouse\tla mɛzɔ̃\tMa maison.\n"
    "Basic\tle livre\tbook\tlə livʁ\tUn bon livre.\nBasic\tl'eau\twater<br>(drink)\tlo\tDe l'eau.\n";

// A deck's fields by name, in English and Russian; QRV_SCREENSHOTS names a folder for pictures of the dialog.
TEST(ColumnsPreview, FieldsOfADeckAreChosenByName) {
    // The note type column is not offered, so the preview shows four fields: 0 Front, 1 Back, 2
    // IPA, 3 Example.
    const SourceTable deck = ReadAnkiText(kFrenchDeck);
    for (auto language : {EditorTexts::Language::English, EditorTexts::Language::Russian}) {
        const EditorTexts texts(language);
        ColumnsDialog dialog(texts, u"French.txt", deck);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* preview = dialog.findChild<QTableWidget*>(QStringLiteral("importPreview"));
        ASSERT_EQ(preview->columnCount(), 4);
        EXPECT_EQ(preview->rowCount(), 4);
        EXPECT_EQ(preview->horizontalHeaderItem(2)->text(), QStringLiteral("IPA"));
        // Row 3, column 1 is Back of the last note: the <br> becomes a space and no markup is
        // left.
        EXPECT_EQ(preview->item(3, 1)->text(), QStringLiteral("water (drink)"));
        auto* word = dialog.findChild<QComboBox*>(QStringLiteral("importColumn0"));
        EXPECT_EQ(word->itemText(0), QString::fromStdU16String(texts(Text::NoColumn)));
        // Item 0 means no column; item n stands for field n-1 and is labelled with n. So item 2 is
        // "2: Back", which is column 1.
        EXPECT_EQ(word->itemText(2), QStringLiteral("2: Back"));
        // Chosen by field name: the word from Front (0), the transcription from IPA (2) and the
        // translation from Back (1).
        EXPECT_EQ(dialog.Mapping().source, (std::array<int, 3>{0, 2, 1}));
        word->setCurrentIndex(2);
        dialog.findChild<QComboBox*>(QStringLiteral("importColumn2"))->setCurrentIndex(1);
        // Word item 2 is Back (column 1), and translation item 1 is Front (column 0). The
        // transcription stays on IPA, giving {1, 2, 0}.
        EXPECT_EQ(dialog.Mapping().source, (std::array<int, 3>{1, 2, 0}));
        // Run for both languages, since the Russian labels are longer and must still fit the
        // dialog.
        qrv::test::ExpectEveryTextFits(&dialog);
        // Pictures are saved only when the variable is set, one file per language in the named
        // folder.
        if (const char* folder = std::getenv("QRV_SCREENSHOTS"))
            dialog.grab().save(QString::fromLocal8Bit(folder) + (language == EditorTexts::Language::English
                                                                     ? QStringLiteral("/editor-import.png")
                                                                     : QStringLiteral("/editor-import-ru.png")));
    }
}

// A word list's columns: each language, and its pronunciation and comment, in the user's language.
TEST(ColumnsPreview, AWordListsColumnsAreNamedByLanguage) {
    // Identifier 0 is named English and identifier 1 has no name. Each language has a text column,
    // then a pronunciation column, then a comment column, so there are six in all.
    const SourceTable list = ReadKvtml(
        "<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"><name>English</name></identifier>"
        "<identifier id=\"1\"/></identifiers><entries><entry><translation id=\"0\"><text>house</text>"
        "<pronunciation>haʊs</pronunciation></translation><translation id=\"1\"><text>дом</text></translation>"
        "</entry></entries></kvtml>");
    ASSERT_EQ(list.error, "");
    const EditorTexts texts(EditorTexts::Language::Russian);
    ColumnsDialog dialog(texts, u"list.kvtml", list);
    auto* preview = dialog.findChild<QTableWidget*>(QStringLiteral("importPreview"));
    QStringList labels;
    for (int column = 0; column < preview->columnCount(); ++column)
        labels << preview->horizontalHeaderItem(column)->text();
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("English"), QStringLiteral("Столбец 2"),
                           QStringLiteral("English (произношение)"), QStringLiteral("Столбец 2 (произношение)"),
                           QStringLiteral("English (комментарий)"), QStringLiteral("Столбец 2 (комментарий)")}));
    auto* transcription = dialog.findChild<QComboBox*>(QStringLiteral("importColumn1"));
    // The transcription choice starts on the English pronunciation, third in the list and so
    // numbered 3.
    EXPECT_EQ(transcription->currentText(), QStringLiteral("3: English (произношение)"));
    EXPECT_EQ(transcription->itemText(2), QStringLiteral("Столбец 2"));
}

// The program in the program folder, beside the trainer that starts it, run as a script would run it.
TEST(BuiltEditor, ConvertsWithoutADisplayAndFailsInOneLine) {
    TempFolder folder;
    const auto csv = folder.Write("words.csv", "word;translation\r\ncat;кошка\r\n");
    // QRV_PROGRAM_DIR is the program folder, so the built qrv_editor is run, not a copy made by
    // the test.
    const std::string program = std::string(QRV_PROGRAM_DIR) + "/qrv_editor";
    const auto run = [&](const std::string& arguments) {
        // DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are removed, the last one including the
        // offscreen value main sets. The program has no display to fall back on. Each run's 2>
        // starts the errors file anew, so every check reads only that run's output.
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + program + "' " +
                                    arguments + " 2>'" + (folder.path / "errors").string() + "'";
        const int status = std::system(command.c_str());
        // A run that did not exit normally, such as one ended by a signal, gives -1, which no
        // expected status matches.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("--import '" + csv.string() + "' --output '" + (folder.path / "My words.qrv").string() + "'"), 0);
    // The CSV has only a word and a translation column, so the transcription line of the saved
    // entry is empty.
    EXPECT_EQ(ReadBytes(folder.path / "My words.qrv"), "cat\r\n\r\nкошка\r\n");
    EXPECT_EQ(ReadBytes(folder.path / "errors"), "");
    // The failed import exits with 1, and it creates no output file.
    EXPECT_EQ(run("--import /bin/ls --output '" + (folder.path / "ls.qrv").string() + "'"), 1);
    EXPECT_EQ(ReadBytes(folder.path / "errors"),
              "qrv_editor: \"/bin/ls\" is not text in UTF-8 (a binary file, or text "
              "saved as UTF-16): nothing imported\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path / "ls.qrv"));
    // libxml2 would print its own lines about a failed conversion.
    const auto japanese = folder.Write("japanese.kvtml",
                                       "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
                                       "<kvtml><e><o>\xF6\x81\xFF\x80</o></e></kvtml>");
    // The XML cannot be converted, and the whole failure must come out as the program's one line
    // on stderr.
    EXPECT_EQ(run("--import '" + japanese.string() + "' --output '" + (folder.path / "j.qrv").string() + "'"), 1);
    EXPECT_EQ(ReadBytes(folder.path / "errors"),
              "qrv_editor: \"" + japanese.string() +
                  "\" cannot be imported: it is not well-formed XML (line 2: Premature end of data in tag o line 2); "
                  "nothing imported\n");
    EXPECT_EQ(run("--help >'" + (folder.path / "usage").string() + "'"), 0);
    // rfind from position 0 checks that the usage text starts with "Usage:" followed by a newline.
    EXPECT_EQ(ReadBytes(folder.path / "usage").rfind("Usage:\n", 0), 0u);
    EXPECT_EQ(run("--export '" + (folder.path / "none.qrv").string() + "' --output x.csv"), 1);
    // A missing base to export ends with status 1 and the system's reason in one line.
    EXPECT_EQ(ReadBytes(folder.path / "errors"),
              "qrv_editor: cannot read \"" + (folder.path / "none.qrv").string() + "\": No such file or directory\n");
}

}  // namespace
}  // namespace qrv::editor

// One QApplication for the whole run; without a display it draws off screen.
int main(int argc, char** argv) {
    // A platform already set in the environment is kept, so the tests can be watched on a real
    // display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Closing a test's window must not make the shared application quit under the tests that
    // follow.
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
