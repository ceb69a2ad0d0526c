#include <gtest/gtest.h>

#include "editor/editor.h"
#include "platform/text.h"
#include "support/fake_editor_shell.h"

namespace qrv::editor {
namespace {

using test::FakeEditorShell;
using test::ReadBytes;
using test::TempFolder;

constexpr const char* kDeck =
    "#separator:tab\n#html:true\n#columns:Front\tBack\tIPA\tTags\n#tags column:4\n"
    "<b>cat</b>\tкошка\tkæt\tpets\ndog<br>hound\tсобака&nbsp;[sound:d.mp3]\t\tpets\nno back\t\t\t\n";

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
    EXPECT_EQ(shell.sourceTables[0].mapping.source, (std::array<int, 3>{0, 2, 1}));
    ASSERT_EQ(table.Size(), 2);
    EXPECT_EQ(table.Row(0).cells, (std::array<std::u16string, 3>{u"cat", u"kæt", u"кошка"}));
    EXPECT_EQ(table.Row(1).cells, (std::array<std::u16string, 3>{u"dog hound", u"", u"собака"}));
    EXPECT_EQ(shell.statuses.back(), u"Imported 2 entries; 1 without a word or a translation left out.");

    shell.columnsOverride = ColumnMapping{{1, -1, 0}};
    ASSERT_TRUE(editor.ImportFrom(folder.Write("deck.txt", kDeck)));
    EXPECT_EQ(Words(), (std::vector<std::u16string>{u"cat", u"dog hound", u"кошка", u"собака"}));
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

TEST_F(EditorImportTest, ALongImportIsOfferedAsPartsFirst) {
    std::string deck = "#separator:tab\n";
    for (int i = 0; i < 450; ++i) deck += "w" + std::to_string(i) + "\tt\n";
    const auto file = folder.Write("long.txt", deck);

    shell.confirmAnswers = {true};
    shell.fileAnswers = {folder.path / "Bases" / "Long.qrv"};
    std::filesystem::create_directories(folder.path / "Bases");
    EXPECT_FALSE(editor.ImportFrom(file));
    ASSERT_EQ(shell.confirmations.size(), 1u);
    EXPECT_EQ(shell.confirmations[0],
              u"long.txt holds 450 entries, but the trainer uses only 300 of a base. Write "
              u"them as 2 bases of at most 300 entries each, named like \"long 1.qrv\"?");
    EXPECT_EQ(shell.dialogFolders.back(), folder.path / "Bases" / "long.qrv");
    EXPECT_EQ(table.Size(), 0) << "the parts are written, the table stays";
    EXPECT_EQ(shell.statuses.back(), u"Written: Long 1.qrv, Long 2.qrv");
    EXPECT_EQ(ReadBytes(folder.path / "Bases" / "Long 2.qrv").substr(0, 11), "w300\r\n\r\nt\r\n");

    shell.confirmAnswers = {false};
    EXPECT_TRUE(editor.ImportFrom(file));
    EXPECT_EQ(table.Size(), 450) << "declined: imported into the table as it is";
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell.fileAnswers = {folder.path / c.name};
        ASSERT_TRUE(editor.Export());
        EXPECT_EQ(ReadBytes(folder.path / c.name).substr(0, c.start.size()), c.start);
    }
    shell.fileAnswers = {folder.path / "w.doc"};
    EXPECT_FALSE(editor.Export());
    EXPECT_EQ(shell.boxes.back().text, u"w.doc names no format the editor writes: name it .kvtml, .txt or .csv.");
    EXPECT_FALSE(std::filesystem::exists(folder.path / "w.doc"));
}

}  // namespace
}  // namespace qrv::editor
