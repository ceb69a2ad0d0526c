/*
 * Drives Editor import and export through FakeEditorShell, which records the statuses, boxes,
 * choices, confirmations, file dialogs and source tables it is shown, and plays back queued
 * answers from choiceAnswers, fileAnswers and confirmAnswers, plus columnsOverride and
 * acceptImport. Each test writes input into a TempFolder and calls ImportFrom, Export or Save. It
 * then checks the EntryTable rows and the exact user-facing texts. The cases cover Anki text decks
 * and their field choice, refusals named in the learner's language, splitting long imports into
 * bases of at most 300 entries, and export chosen by file extension.
 */
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "platform/text.h"
#include "support/anki_writer.h"
#include "support/fake_editor_shell.h"

namespace qrv::editor {
namespace {

using test::FakeEditorShell;
using test::ReadBytes;
using test::TempFolder;

// Columns Front, Back and IPA remain once column 4 is taken as tags. HTML is on: "<b>cat</b>"
// becomes "cat", and "dog<br>hound" becomes "dog hound". The sound reference after &nbsp; is
// dropped. The third row has no back, so it is left out.
constexpr const char* kDeck =
    "#separator:tab\n#html:true\n#columns:Front\tBack\tIPA\tTags\n#tags column:4\n"
    "<b>cat</b>\tкошка\tkæt\tpets\ndog<br>hound\tсобака&nbsp;[sound:d.mp3]\t\tpets\nno back\t\t\t\n";

// Members are built in declaration order, so table, texts, shell and folder exist before history
// and editor, which take them.
class EditorImportTest : public ::testing::Test {
protected:
    std::vector<std::u16string> Words() const { return test::WordsOf(table); }

    TempFolder folder;
    FakeEditorShell shell;
    EditorTexts texts;
    EntryTable table;
    PlainHistory history{table};
    Editor editor{{folder.path, shell, texts, folder.path}, table, history};
};

TEST_F(EditorImportTest, ADeckIsImportedThroughTheChoiceOfItsFields) {
    ASSERT_TRUE(editor.ImportFrom(folder.Write("deck.txt", kDeck)));
    ASSERT_EQ(shell.sourceTables.size(), 1u);
    EXPECT_TRUE(shell.guesses.empty()) << "no delimiter preview for a deck";
    EXPECT_EQ(shell.sourceTables[0].columns.size(), 3u);
    // The mapping takes the word from Front, the transcription from IPA (column 2) and the
    // translation from Back.
    EXPECT_EQ(shell.sourceTables[0].mapping.source, (std::array<int, 3>{0, 2, 1}));
    ASSERT_EQ(table.Size(), 2);
    EXPECT_EQ(table.Row(0).cells, (std::array<std::u16string, 3>{u"cat", u"kæt", u"кошка"}));
    EXPECT_EQ(table.Row(1).cells, (std::array<std::u16string, 3>{u"dog hound", u"", u"собака"}));
    EXPECT_EQ(shell.statuses.back(), u"Imported 2 entries; 1 entry without a word or a translation left out.");
    EXPECT_TRUE(shell.choices.empty()) << "nothing open: a new base without a question";

    // The second import maps the word from Back and the translation from Front. With a base now
    // open, choice answer 1 adds the rows to it, so the table grows from 2 to 4 rows.
    shell.columnsOverride = ColumnMapping{{1, -1, 0}};
    shell.choiceAnswers = {1};
    ASSERT_TRUE(editor.ImportFrom(folder.Write("deck.txt", kDeck)));
    EXPECT_EQ(Words(), (std::vector<std::u16string>{u"cat", u"dog hound", u"кошка", u"собака"}));
    // When the shell declines the import, ImportFrom returns false and the four rows stay.
    shell.acceptImport = false;
    EXPECT_FALSE(editor.ImportFrom(folder.Write("deck.txt", kDeck)));
    EXPECT_EQ(table.Size(), 4);
}

TEST_F(EditorImportTest, AFileThatCannotBeImportedIsNamedWithTheReason) {
    const struct {
        const char* name;
        std::string bytes;
        std::u16string box;
    } cases[] = {
        {"deck.apkg", "front\tback\n",
         u"deck.apkg cannot be imported: it is named as an Anki package but is not one (not a zip archive). Nothing "
         u"was imported."},
        {"evil.kvtml", "<?xml version=\"1.0\"?><!DOCTYPE kvtml SYSTEM \"http://example.invalid/x.dtd\"><kvtml/>",
         u"evil.kvtml cannot be imported: it names an outside DTD, which is never read. Nothing was imported."},
    };
    // Both files are refused before any source table reaches the shell: an .apkg that is not a
    // zip, and a KVTML naming an outside DTD. Each refusal shows exactly one error box.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell.boxes.clear();
        EXPECT_FALSE(editor.ImportFrom(folder.Write(c.name, c.bytes)));
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0].text, c.box);
        EXPECT_EQ(shell.boxes[0].icon, BoxIcon::Error);
    }
    EXPECT_TRUE(shell.sourceTables.empty());
    EXPECT_EQ(table.Size(), 0);
}

// With a base of entries open, an import makes a new base unless the learner adds it; the new base is saved
// under the name of the file it came from.
TEST_F(EditorImportTest, AnImportMakesANewBaseByDefault) {
    const auto deck = folder.Write("French words.txt", "#separator:tab\nchat\tcat\nchien\tdog\n");
    // A base file holds a word line, a transcription line and a translation line, here with an
    // empty transcription.
    const auto base = folder.Write("Bases/animals.qrv", "bird\r\n\r\nптица\r\n");
    ASSERT_TRUE(editor.OpenFile(base));
    // A nullopt answer cancels the import and leaves the open base untouched. Answer 0 then
    // replaces it with a new unsaved, modified base, and Save proposes the open base's folder with
    // the deck's name and .qrv.
    shell.choiceAnswers = {std::nullopt};
    EXPECT_FALSE(editor.ImportFrom(deck)) << "cancelled";
    EXPECT_EQ(Words(), (std::vector<std::u16string>{u"bird"}));
    shell.choiceAnswers = {0};
    ASSERT_TRUE(editor.ImportFrom(deck));
    EXPECT_EQ(Words(), (std::vector<std::u16string>{u"chat", u"chien"}));
    EXPECT_TRUE(editor.FilePath().empty());
    EXPECT_TRUE(editor.Modified()) << "closing asks to save it";
    shell.fileAnswers = {std::nullopt};
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(shell.dialogFolders.back(), folder.path / "Bases" / "French words.qrv");
}

TEST_F(EditorImportTest, ALongImportIsOfferedAsPartsAndTheFirstIsOpened) {
    std::string deck = "#separator:tab\n";
    // 450 entries exceed the 300 a base may hold, so the offer is 2 parts: 450 / 300 rounded up.
    for (int i = 0; i < 450; ++i) deck += "w" + std::to_string(i) + "\tt\n";
    const auto file = folder.Write("long.txt", deck);
    std::filesystem::create_directories(folder.path / "Bases");

    // With no choice answer queued, the fake shell cancels the offer, so nothing is imported and
    // no box is shown.
    EXPECT_FALSE(editor.ImportFrom(file)) << "Cancel on the offer imports nothing";
    ASSERT_EQ(shell.choices.size(), 1u);
    EXPECT_EQ(shell.choices[0],
              u"long.txt holds 450 entries, but the trainer uses only 300 of a base. Write "
              u"them as 2 bases of at most 300 entries each, named like \"long 1.qrv\"?");
    EXPECT_EQ(table.Size(), 0);
    EXPECT_TRUE(shell.boxes.empty());

    shell.choiceAnswers = {0};
    // The name given as "Long.qrv" numbers the parts "Long 1.qrv" and "Long 2.qrv". The dialog
    // proposed the source's own lower-case name. The second part starts at w300, after the first
    // 300 entries.
    shell.fileAnswers = {folder.path / "Bases" / "Long.qrv"};
    EXPECT_TRUE(editor.ImportFrom(file));
    EXPECT_EQ(shell.dialogFolders.back(), folder.path / "Bases" / "long.qrv");
    EXPECT_EQ(editor.FilePath(), folder.path / "Bases" / "Long 1.qrv") << "the first part is open";
    EXPECT_EQ(table.Size(), 300);
    EXPECT_EQ(shell.boxes.back().text, u"Imported 450 entries. Wrote 2 bases in " +
                                           FromStore((folder.path / "Bases").string()) +
                                           u": Long 1.qrv, Long 2.qrv. The first is open.");
    EXPECT_EQ(ReadBytes(folder.path / "Bases" / "Long 2.qrv").substr(0, 11), "w300\r\n\r\nt\r\n");

    // The parts exist now: asked once for both, and declined, nothing changes.
    const std::string second = ReadBytes(folder.path / "Bases" / "Long 2.qrv");
    // Two choices are answered this time, and the existing parts are confirmed once for both;
    // declining leaves "Long 2.qrv" byte for byte as before.
    shell.choiceAnswers = {0, 0};
    shell.fileAnswers = {folder.path / "Bases" / "Long.qrv"};
    shell.confirmAnswers = {false};
    EXPECT_FALSE(editor.ImportFrom(folder.Write("long.txt", deck + "extra\tx\n")));
    EXPECT_EQ(shell.confirmations.back(),
              u"These files exist and will be replaced: Long 1.qrv, Long 2.qrv. Replace them?");
    EXPECT_EQ(ReadBytes(folder.path / "Bases" / "Long 2.qrv"), second);

    // file now names the rewritten 451-line deck. The second answer, 1, declines splitting, so all
    // 451 entries go into one base.
    shell.choiceAnswers = {0, 1};
    EXPECT_TRUE(editor.ImportFrom(file));
    EXPECT_EQ(table.Size(), 451) << "one base, as it is";
}

// A Russian learner reads why a deck was refused in Russian, as one sentence.
TEST_F(EditorImportTest, ADamagedDeckIsRefusedInTheLearnersLanguage) {
    const EditorTexts russian(EditorTexts::Language::Russian);
    // This second Editor shares the shell, table and history and differs only in its Russian
    // texts.
    Editor inRussian{{folder.path, shell, russian, folder.path}, table, history};
    // The archive is a valid zip whose collection.anki21 holds 4096 'x' bytes, so the refusal
    // comes from the collection not being SQLite.
    const std::string zip = qrv::test::Zip({{"collection.anki21", std::string(4096, 'x')}});
    EXPECT_FALSE(inRussian.ImportFrom(folder.Write("deck.apkg", zip)));
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text,
              u"Не удалось импортировать deck.apkg: его коллекция повреждена: это не база данных "
              u"SQLite. Ничего не импортировано.");
    EXPECT_FALSE(inRussian.ImportFrom(folder.Write("list.kvtml", "<kvtml version=\"2.0\"><entries/></kvtml>")));
    // The second refusal adds a second box, hence index 1.
    EXPECT_EQ(shell.boxes[1].text,
              u"Не удалось импортировать list.kvtml: это файл KVTML без языков. Ничего не импортировано.");
}

// A list whose chosen translation column is empty says so, and which column to choose again.
TEST_F(EditorImportTest, AnEmptyTranslationColumnIsNamed) {
    // Two languages are named, but only language 0 has text, so the translation column chosen as
    // English is empty in every row.
    const char* list =
        "<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"><name>Norsk</name></identifier><identifier "
        "id=\"1\"><name>English</name></identifier></identifiers><entries><entry><translation id=\"0\"><text>bjørn"
        "</text></translation></entry></entries></kvtml>";
    EXPECT_FALSE(editor.ImportFrom(folder.Write("nb.kvtml", list)));
    EXPECT_EQ(shell.boxes.back().text,
              u"The column chosen as the translation, English, is empty in every row of nb.kvtml: choose another "
              u"translation column in the import's column choice. Nothing was imported.");
}

TEST_F(EditorImportTest, ExportWritesTheFormatTheNameChooses) {
    Entry entry;
    entry.cells = {u"house", u"haʊs", u"дом"};
    table.Splice(0, 0, {entry});
    const struct {
        const char* name;
        std::string start;
    } cases[] = {
        {"w.kvtml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE kvtml"},
        {"w.txt", "#separator:tab\n#html:false\n#columns:Front\tBack\tTranscription\nhouse\tдом\thaʊs\n"},
        {"w.CSV", "word,transcription,translation\r\nhouse,haʊs,дом\r\n"},
    };
    // The format follows the extension regardless of case, as "w.CSV" shows. The .txt deck puts
    // the translation second, as Back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell.fileAnswers = {folder.path / c.name};
        ASSERT_TRUE(editor.Export());
        EXPECT_EQ(ReadBytes(folder.path / c.name).substr(0, c.start.size()), c.start);
    }
    // A name with no known extension shows an error and creates no file.
    shell.fileAnswers = {folder.path / "w.doc"};
    EXPECT_FALSE(editor.Export());
    EXPECT_EQ(shell.boxes.back().text, u"w.doc names no format the editor writes: name it .kvtml, .txt or .csv.");
    EXPECT_FALSE(std::filesystem::exists(folder.path / "w.doc"));

    // A character a format cannot carry leaves its entry out, with a word.
    entry.cells = {u"bell\u0007", u"", u"звонок"};
    table.Splice(1, 0, {entry});
    for (const char* name : {"b.kvtml", "b.txt", "b.csv"}) {
        shell.fileAnswers = {folder.path / name};
        ASSERT_TRUE(editor.Export());
        EXPECT_EQ(shell.boxes.back().icon, BoxIcon::Warning);
        EXPECT_EQ(ReadBytes(folder.path / name).find("bell"), std::string::npos) << name;
    }
    EXPECT_EQ(shell.boxes.back().text,
              u"1 entry was not exported: it holds a character CSV cannot carry (a control character).");
}

}  // namespace
}  // namespace qrv::editor
