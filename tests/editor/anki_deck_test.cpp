// Packages written by anki-apkg-export, another program's writer (tests/editor/anki_apkg_export), made by
// the ctest fixture AnkiDecks.Make into QRV_ANKI_DECKS.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "editor/anki_package.h"
#include "editor/command_line.h"
#include "editor/editor.h"
#include "platform/text.h"
#include "support/fake_editor_shell.h"
#include "training/base_file.h"

namespace qrv::editor {
namespace {

using ::testing::ElementsAre;

// Reads a prebuilt package whole, in binary mode, from the folder the build fixture fills. It
// checks that the bytes start like a zip and hands them to the package reader.
SourceTable ReadDeck(const char* name) {
    const std::filesystem::path file = std::filesystem::path(QRV_ANKI_DECKS) / name;
    std::ifstream in(file, std::ios::binary);
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(in) << file << " is missing: ctest runs the fixture AnkiDecks.Make that writes it";
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(LooksLikeZip(bytes));
    return ReadAnkiPackage(bytes);
}

// Builds one expected row from two UTF-8 strings, in the reader's UTF-16.
std::vector<std::u16string> Note(const char* front, const char* back) {
    return {U16(front), U16(back)};
}

TEST(AnkiDecks, ReadsADeckOfHtmlAndEveryScriptAsText) {
    const SourceTable read = ReadDeck("small.apkg");
    ASSERT_FALSE(read.failure);
    ASSERT_EQ(read.columns.size(), 2u);
    EXPECT_EQ(read.columns[0].name, u"Front");
    EXPECT_EQ(read.columns[1].name, u"Back");
    // Each field comes out as plain text with Cyrillic and emoji kept. A note with an empty back
    // stays as a row whose second field is empty.
    EXPECT_THAT(test::RowsOf(read),
                ElementsAre(Note("house", "дом"), Note("cat", "кошка кот"), Note("Tom & Jerry", "Том и Джерри"),
                            Note("smile 😀", "улыбка"), Note("lonely", "")));
}

TEST(AnkiDecks, ReadsADeckLongerThanABaseInOrder) {
    const SourceTable read = ReadDeck("long.apkg");
    ASSERT_FALSE(read.failure);
    const auto rows = test::RowsOf(read);
    // The 350 notes are read back in the order they were written, "word n" beside "слово n".
    ASSERT_EQ(rows.size(), 350u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        // The index streamed on failure names the first row that does not match.
        ASSERT_EQ(rows[i], Note(("word " + n).c_str(), ("слово " + n).c_str())) << i;
    }
}

// The whole way a learner's deck takes: package, HTML fields to text, entries without a translation left
// out, a deck longer than a base in parts.
struct DeckImport {
    int status;
    std::string out, errors;
};

// Runs the command-line job as if given "--import DECK --output FILE", collecting what it writes
// to standard output and standard error.
DeckImport ImportDeck(const char* name, const std::filesystem::path& output) {
    const std::filesystem::path deck = std::filesystem::path(QRV_ANKI_DECKS) / name;
    std::ostringstream out, errors;
    const int status =
        RunCommandLineJob(ParseCommandLine({"--import", deck.string(), "--output", output.string()}), out, errors);
    return {status, out.str(), errors.str()};
}

TEST(AnkiDecks, ImportedFromTheCommandLineAsTheTrainerReadsThem) {
    test::TempFolder folder;
    const std::filesystem::path base = folder.path / "small.qrv";
    const DeckImport small = ImportDeck("small.apkg", base);
    EXPECT_EQ(small.status, 0) << small.errors;
    EXPECT_EQ(small.out, base.string() + "\n");
    // The note with an empty back is dropped and reported on standard error, while the written
    // paths go to standard output.
    EXPECT_EQ(small.errors, "qrv_editor: Imported 4 entries; 1 entry without a word or a translation left out.\n");
    // A base stores three CRLF-ended lines per entry: the word, an empty transcription and the
    // translation.
    EXPECT_EQ(test::ReadBytes(base),
              "house\r\n\r\nдом\r\ncat\r\n\r\nкошка кот\r\nTom & Jerry\r\n\r\nТом и Джерри\r\n"
              "smile 😀\r\n\r\nулыбка\r\n");

    const DeckImport long_deck = ImportDeck("long.apkg", folder.path / "long.qrv");
    EXPECT_EQ(long_deck.status, 0) << long_deck.errors;
    const std::filesystem::path first = folder.path / "long 1.qrv", second = folder.path / "long 2.qrv";
    // The 350 entries are written in two parts named with " 1" and " 2". Entries 1 to 300 go to
    // the first part and 301 to 350 to the second, and no file is written under the plain name.
    EXPECT_EQ(long_deck.out, first.string() + "\n" + second.string() + "\n");
    const std::string firstPart = test::ReadBytes(first), secondPart = test::ReadBytes(second);
    EXPECT_EQ(firstPart.rfind("word 1\r\n\r\nслово 1\r\n", 0), 0u);
    EXPECT_NE(firstPart.find("word 300\r\n\r\nслово 300\r\n"), std::string::npos);
    EXPECT_EQ(secondPart.rfind("word 301\r\n\r\nслово 301\r\n", 0), 0u);
    EXPECT_NE(secondPart.find("word 350\r\n\r\nслово 350\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "long.qrv"));
}

// One way in for both: the window's entries are the base the command line writes, for a deck and for CSV.
TEST(AnkiDecks, TheWindowAndTheCommandLineGiveTheSameEntries) {
    test::TempFolder folder;
    // The CSV has a header, a value padded inside quotes, a trailing space and a row empty on both
    // sides, so both paths must clean these the same way.
    const std::filesystem::path csv =
        folder.Write("words.csv", "word;translation\r\n\"  two  \";два\r\nthree ;три\r\n;\r\nfour;четыре\r\n");
    for (const std::filesystem::path& source : {std::filesystem::path(QRV_ANKI_DECKS) / "small.apkg", csv}) {
        SCOPED_TRACE(source.string());
        const std::filesystem::path base = folder.path / (source.stem().string() + ".qrv");
        std::ostringstream out, errors;
        ASSERT_EQ(
            RunCommandLineJob(ParseCommandLine({"--import", source.string(), "--output", base.string()}), out, errors),
            0);
        test::FakeEditorShell shell;
        const EditorTexts texts;
        EntryTable table;
        PlainHistory history(table);
        // Builds an editor on an empty table with a fake shell; ImportFrom then fills the table
        // from the same source.
        Editor editor({folder.path, shell, texts, folder.path}, table, history);
        ASSERT_TRUE(editor.ImportFrom(source));
        // The window's rows, serialized as a base, must match the command line's file byte for
        // byte.
        EXPECT_EQ(SerializeBase(BaseCells(table.Rows())), test::ReadBytes(base));
    }
}

}  // namespace
}  // namespace qrv::editor
