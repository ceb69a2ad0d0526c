/*
 * Exercises the base editor end to end. Each test builds an Editor over an EntryTable and a
 * PlainHistory, with a FakeEditorShell that queues answers to dialogs and records every box,
 * status, question, clipboard write, playback and started program. A typical test opens a sample
 * base in a temporary folder and drives editor commands. It then checks three things: the table
 * rows, the bytes written to disk, and what the shell was asked or shown. Undo and redo go through
 * the history object directly, so they see the same changes the editor recorded.
 */
#include "editor/editor.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "sound/sounds_folder.h"
#include "sound/sounds_writer.h"
#include "support/fake_editor_shell.h"

namespace qrv::editor {
namespace {

using namespace std::string_literals;

using test::FakeEditorShell;
using test::ReadBytes;
using test::TempFolder;

// Three entries of three CRLF-ended lines each: word, bracketed transcription, translation.
// Several tests compare saved bytes with this string, so a save must reproduce the line ends
// exactly.
constexpr const char* kBase = "cat\r\n[kæt]\r\nкошка\r\ndog\r\n[dɒɡ]\r\nсобака\r\nbird\r\n[bɜːd]\r\nптица\r\n";

class EditorTest : public ::testing::Test {
protected:
    std::vector<std::u16string> Words() const { return test::WordsOf(table); }
    // Writes the sample under Bases/, the folder the open dialog is expected to start in, and
    // returns its path for later byte comparisons.
    std::filesystem::path OpenSample() {
        const auto file = folder.Write("Bases/animals.qrv", kBase);
        EXPECT_TRUE(editor.OpenFile(file));
        return file;
    }
    // Appends rows with a word and a translation but an empty transcription column, named w0, w1,
    // … and t0, t1, …; Fill(301) makes w0 to w300.
    void Fill(int rows) {
        for (int i = 0; i < rows; ++i) {
            const int row = editor.AddRow();
            editor.SetCell(row, 0, u"w" + IntToText(i));
            editor.SetCell(row, 2, u"t" + IntToText(i));
        }
    }

    // Members are built in declaration order, and that order matters: history takes table, and
    // editor takes every member above it, so none may be moved below editor.
    TempFolder folder;
    FakeEditorShell shell;
    EditorTexts texts;
    EntryTable table;
    PlainHistory history{table};
    // Both folder arguments point at the temporary folder, so the trainer program looked up beside
    // the editor is expected at folder/quorvel.
    Editor editor{{folder.path, shell, texts, folder.path}, table, history};
};

// The title gains an asterisk once a cell changes and loses it after saving. A second editor
// started with no file argument then reopens the base edited last.
TEST_F(EditorTest, EditSaveAndReopenGiveTheSameBase) {
    const auto file = OpenSample();
    EXPECT_EQ(editor.WindowTitle(), u"animals.qrv - Quorvel base editor");
    // Row 1, column 2 is dog's translation, the sixth line of the file; only that line changes in
    // the expected bytes.
    ASSERT_TRUE(editor.SetCell(1, 2, u"пёс"));
    EXPECT_EQ(editor.WindowTitle(), u"animals.qrv* - Quorvel base editor");
    ASSERT_TRUE(editor.Save());
    EXPECT_FALSE(editor.Modified());
    EXPECT_EQ(ReadBytes(file), "cat\r\n[kæt]\r\nкошка\r\ndog\r\n[dɒɡ]\r\nпёс\r\nbird\r\n[bɜːd]\r\nптица\r\n");
    EXPECT_TRUE(shell.boxes.empty());

    // The second editor gets a table and history of its own, so equal rows can only come from
    // reading the file again.
    EntryTable reopened;
    PlainHistory reopenedHistory{reopened};
    Editor second{{folder.path, shell, texts, folder.path}, reopened, reopenedHistory};
    second.Start(std::nullopt);
    EXPECT_EQ(second.FilePath(), file) << "the editor starts with the base it edited last";
    EXPECT_EQ(reopened.Rows(), table.Rows());
}

// Recordings are tied to a word and translation pair per side, not to a row index. cat has a word
// and a translation sound, dog only a translation sound, bird none. The marks therefore start as
// true, true, false.
TEST_F(EditorTest, AnEntryWithARecordingIsMarkedAndPlaysItsWordsFirstWhereverItMoves) {
    const auto file = OpenSample();
    sound::SoundsWriter writer(file);
    writer.Tie(sound::Side::Word, "cat", "кошка", writer.Store("cat.mp3", "meow").name);
    writer.Tie(sound::Side::Translation, "cat", "кошка", writer.Store("кошка.mp3", "мяу").name);
    writer.Tie(sound::Side::Translation, "dog", "собака", writer.Store("собака.mp3", "гав").name);
    ASSERT_EQ(writer.Finish(), std::nullopt);
    ASSERT_TRUE(editor.OpenFile(file));  // opened again, it reads the recordings made meanwhile
    const auto sounds = sound::SoundsFolder(file);
    const auto marked = [&] {
        std::vector<bool> rows;
        for (int row = 0; row < table.Size(); ++row) rows.push_back(editor.HasRecording(row));
        return rows;
    };
    EXPECT_EQ(marked(), (std::vector<bool>{true, true, false}));

    // The word side is played first when it exists. Row 0 plays cat.mp3, not кошка.mp3, and row 1
    // falls back to its translation sound.
    editor.PlayRecording(0);
    editor.PlayRecording(1);
    EXPECT_EQ(shell.played, (std::vector<std::filesystem::path>{sounds / "cat.mp3", sounds / "собака.mp3"}));
    editor.PlayRecording(2);
    EXPECT_EQ(shell.statuses.back(), u"This entry has no recording of its own.");
    // The player's failure text from the shell is passed through into the status line.
    shell.playFailure = "Could not determine type of stream.";
    editor.PlayRecording(0);
    EXPECT_EQ(shell.statuses.back(), u"The recording cannot be played: Could not determine type of stream.");

    // Moving cat down gives dog, cat, bird; moving row 1 down again gives dog, bird, cat, and each
    // mark follows its pair.
    editor.MoveRows({0, 0}, 1);
    editor.MoveRows({1, 1}, 1);  // dog, bird, cat: each keeps its own
    ASSERT_EQ(Words(), (std::vector<std::u16string>{u"dog", u"bird", u"cat"}));
    EXPECT_EQ(marked(), (std::vector<bool>{true, false, true}));
    editor.SetCell(2, 0, u"kitten");  // no longer the entry recorded
    EXPECT_EQ(marked(), (std::vector<bool>{true, false, false}));
    // Removing a sound file clears the mark at once, so HasRecording looks at the files on each
    // call rather than caching.
    std::filesystem::remove(sounds / "собака.mp3");
    EXPECT_EQ(marked(), (std::vector<bool>{false, false, false}));

    EntryTable untitled;
    PlainHistory untitledHistory{untitled};
    Editor fresh{{folder.path, shell, texts, folder.path}, untitled, untitledHistory};
    fresh.AddRow();
    EXPECT_FALSE(fresh.HasRecording(0));  // a base never saved has no sounds folder
}

// Eight kinds of change are applied in turn, and each must alter the rows. Undo must then walk
// back through every recorded state to the opened one, and redo forward again.
TEST_F(EditorTest, UndoAndRedoEveryKindOfChange) {
    OpenSample();
    const std::vector<Entry> original = table.Rows();
    shell.clipboard = u"fish\t[fɪʃ]\tрыба\nant\t\tмуравей\n";
    const std::function<void()> changes[] = {
        [&] { editor.SetCell(0, 0, u"kitten"); },
        [&] { editor.InsertRow(1); },
        [&] {
            // From kitten, empty, dog, bird this deletes kitten and dog, leaving the empty row and
            // bird. The two moves that follow swap them back and forth, each a distinct state.
            editor.DeleteRows({0, 2});
        },
        [&] {
            editor.MoveRows({1, 1}, -1);
        },
        [&] {
            editor.MoveRows({0, 0}, 1);
        },
        [&] {
            editor.DuplicateRows({0, 1});
        },
        [&] { editor.CutRows({1}); },
        [&] { editor.PasteRows(1); },
    };
    std::vector<std::vector<Entry>> states{original};
    for (const auto& change : changes) {
        change();
        states.push_back(table.Rows());
        EXPECT_NE(states.back(), states[states.size() - 2]);
    }
    // Counting down while i > 0 keeps the unsigned index from wrapping below zero.
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(table.Rows(), states[i - 1]) << "undo of change " << i;
    }
    // Undoing back to the state as opened must also clear the modified flag, not just restore the
    // rows.
    EXPECT_FALSE(editor.Modified()) << "undone to the saved state";
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(history.Redo());
        EXPECT_EQ(table.Rows(), states[i]) << "redo of change " << i;
    }
}

TEST_F(EditorTest, RowCommandsPutRowsWhereExpected) {
    OpenSample();
    // MoveRows returns where the moved block ended up: rows 1 to 2 moved up land at 0 to 1. It
    // returns nullopt when the block would leave the table.
    EXPECT_EQ(editor.MoveRows({1, 2}, -1), (RowRange{0, 1}));
    EXPECT_EQ(Words(), (std::vector<std::u16string>{u"dog", u"bird", u"cat"}));
    EXPECT_EQ(editor.MoveRows({0, 1}, -1), std::nullopt) << "the first row cannot move up";
    EXPECT_EQ(editor.MoveRows({2, 2}, 1), std::nullopt) << "the last row cannot move down";
    // The copies of rows 0 and 2 are placed after row 2, here the end of the table, and the
    // returned range covers them.
    EXPECT_EQ(editor.DuplicateRows({0, 2}), (RowRange{3, 4}));
    EXPECT_EQ(Words(), (std::vector<std::u16string>{u"dog", u"bird", u"cat", u"dog", u"cat"}));
    editor.DeleteRows({0, 1, 4});
    EXPECT_EQ(Words(), (std::vector<std::u16string>{u"cat", u"dog"}));
    editor.CopyRows({1});
    EXPECT_EQ(shell.clipboard, u"dog\t[dɒɡ]\tсобака\n");
    // Pasting before row 0 inserts the copied row there and returns its range. An empty clipboard
    // returns the empty range {0, -1}, whose last row lies before its first.
    EXPECT_EQ(editor.PasteRows(0), (RowRange{0, 0}));
    EXPECT_EQ(Words(), (std::vector<std::u16string>{u"dog", u"cat", u"dog"}));
    shell.clipboard.clear();
    EXPECT_EQ(editor.PasteRows(0), (RowRange{0, -1})) << "nothing to paste";
}

// A line break of either kind makes SetCell fail: the cell keeps its text, one status is shown per
// refusal, and the base stays unmodified.
TEST_F(EditorTest, ALineBreakNeverEntersACell) {
    OpenSample();
    for (const char16_t* text : {u"two\nlines", u"cr\rhere", u"\r\n"}) {
        EXPECT_FALSE(editor.SetCell(0, 1, text));
        EXPECT_EQ(table.Row(0).cells[1], u"[kæt]");
    }
    EXPECT_EQ(shell.statuses.size(), 3u);
    EXPECT_FALSE(editor.Modified());
    shell.clipboard = u"a\tb\nc\r\nd";
    // Both LF and CRLF end a pasted row, and a last line without an end still counts, so three
    // rows land at 3 to 5.
    EXPECT_EQ(editor.PasteRows(3), (RowRange{3, 5})) << "a pasted line break starts a new row";
}

// InsertRow and AddRow add two empty entries. Saving reports their count in one box and also
// removes them from the table, so the file matches the sample again and three rows remain.
TEST_F(EditorTest, SaveDropsEmptyEntriesAfterSayingHowMany) {
    const auto file = OpenSample();
    editor.InsertRow(1);
    editor.AddRow();
    ASSERT_TRUE(editor.Save());
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_NE(shell.boxes[0].text.find(u"2 empty entries"), std::u16string::npos);
    EXPECT_EQ(ReadBytes(file), kBase);
    EXPECT_EQ(table.Size(), 3);
    EXPECT_FALSE(editor.Modified());
}

// The 301 rows belong to an untitled base, so each save asks for a file name; hence one queued
// file answer per attempt. Declining the confirmation writes nothing and keeps the modified flag;
// the confirmation text names the count.
TEST_F(EditorTest, MoreThanThreeHundredEntriesAreSavedOnlyWhenTheUserAgrees) {
    const auto file = folder.path / "big.qrv";
    Fill(301);
    shell.fileAnswers = {file, file};
    shell.confirmAnswers = {false};
    EXPECT_FALSE(editor.Save());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(editor.Modified());
    shell.confirmAnswers = {true};
    EXPECT_TRUE(editor.Save());
    EXPECT_EQ(ReadBaseData(ReadBytes(file)).entries.size(), 301u);
    ASSERT_EQ(shell.confirmations.size(), 2u);
    EXPECT_NE(shell.confirmations[0].find(u"301"), std::u16string::npos);
    EXPECT_TRUE(editor.BeyondTrainerLimit(300));
    EXPECT_FALSE(editor.BeyondTrainerLimit(299));
}

// Saving into a folder that does not exist fails with an error box carrying the system's reason.
// The edits, the current path and the old file all stay as they were.
TEST_F(EditorTest, AFailedSaveKeepsTheEditsAndTheOldFile) {
    const auto file = OpenSample();
    editor.SetCell(0, 0, u"kitten");
    shell.fileAnswers = {folder.path / "gone" / "x.qrv"};
    EXPECT_FALSE(editor.SaveAs());
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].icon, BoxIcon::Error);
    EXPECT_EQ(shell.boxes[0].text,
              u"Cannot save x.qrv: No such file or directory. Your changes are still in the editor.");
    EXPECT_TRUE(editor.Modified());
    EXPECT_EQ(editor.FilePath(), file);
    EXPECT_EQ(table.Row(0).cells[0], u"kitten");
    EXPECT_EQ(ReadBytes(file), kBase);
}

// A base kept elsewhere (a synced folder, say) and linked into Bases/ stays there: the link is no copy.
TEST_F(EditorTest, SavingThroughASymbolicLinkWritesTheFileItPointsTo) {
    const auto real = folder.Write("Synced/animals.qrv", kBase);
    std::filesystem::create_directories(folder.path / "Bases");
    const auto link = folder.path / "Bases" / "animals.qrv";
    std::filesystem::create_symlink("../Synced/animals.qrv", link);
    ASSERT_TRUE(editor.OpenFile(link));
    editor.SetCell(0, 0, u"kitten");
    ASSERT_TRUE(editor.Save());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), "../Synced/animals.qrv");
    // The real file gets the edit, "kitten" replacing the first three bytes "cat", while the link
    // keeps its relative target.
    EXPECT_EQ(ReadBytes(real), "kitten" + std::string(kBase).substr(3));
}

// Cancel in the save question aborts NewBase and MayClose with the table untouched. Discard clears
// the table without writing the old file.
TEST_F(EditorTest, UnsavedChangesAskBeforeTheyAreLost) {
    const auto file = OpenSample();
    editor.SetCell(0, 0, u"kitten");
    shell.saveAnswers = {SaveAnswer::Cancel};
    EXPECT_FALSE(editor.NewBase());
    EXPECT_EQ(table.Size(), 3);
    EXPECT_EQ(shell.questions.back(), u"Save the changes to animals.qrv?");
    shell.saveAnswers = {SaveAnswer::Cancel};
    EXPECT_FALSE(editor.MayClose());
    shell.saveAnswers = {SaveAnswer::Discard};
    EXPECT_TRUE(editor.NewBase());
    EXPECT_EQ(table.Size(), 0);
    EXPECT_EQ(ReadBytes(file), kBase);
    EXPECT_EQ(editor.WindowTitle(), u"Untitled - Quorvel base editor");

    editor.AddRow();
    editor.SetCell(0, 0, u"w");
    shell.saveAnswers = {SaveAnswer::Save};
    // Even with Save chosen, cancelling the save dialog must stop OpenBase before the current rows
    // are replaced.
    shell.fileAnswers = {std::nullopt};  // the save dialog is cancelled: nothing may be lost
    EXPECT_FALSE(editor.OpenBase());
    EXPECT_EQ(table.Size(), 1);
    shell.saveAnswers = {SaveAnswer::Save};
    // The first file answer names the untitled base for its save, the second is the base to open.
    // The saved entry has empty transcription and translation, hence the two bare CRLFs.
    shell.fileAnswers = {folder.path / "new.qrv", file};
    EXPECT_TRUE(editor.OpenBase());
    EXPECT_EQ(ReadBytes(folder.path / "new.qrv"), "w\r\n\r\n\r\n");
    EXPECT_EQ(editor.FilePath(), file);
    EXPECT_EQ(shell.dialogFolders.back(), folder.path / "Bases");
}

// The file uses LF ends. Its second entry starts with a line that is not valid UTF-8, and the
// empty entry after it stops reading, leaving the two "lost" lines unread.
TEST_F(EditorTest, OpeningTellsWhatTheTrainerWouldNotRead) {
    const auto file = folder.Write("odd.qrv", "a\nb\nc\n\xC3\nx\ny\n\n\n\nlost\nlost\n");
    ASSERT_TRUE(editor.OpenFile(file));
    EXPECT_EQ(table.Size(), 2);
    ASSERT_EQ(shell.boxes.size(), 2u);
    EXPECT_EQ(shell.boxes[0].text,
              u"odd.qrv has an empty entry after entry 2, where the trainer stops reading: the 2 lines after it were "
              u"not loaded.");
    EXPECT_EQ(shell.boxes[1].text, u"1 lines of the file are not valid UTF-8: they are shown empty and marked.");
    EXPECT_EQ(editor.Mark(1, 0), CellMark::Undecodable);
    // Saving would turn the undecodable line into an empty one. The save asks first, and without
    // consent it fails.
    EXPECT_FALSE(editor.Save()) << "the file's undecodable line is not emptied without asking";
    EXPECT_NE(shell.confirmations.at(0).find(u"1 lines"), std::u16string::npos);
    // Offset 6 follows the six bytes of "a\nb\nc\n", so these two bytes are the undecodable line
    // and its end, still on disk.
    EXPECT_EQ(ReadBytes(file).substr(6, 2), "\xC3\n");
    editor.SetCell(1, 0, u"fixed");
    EXPECT_EQ(editor.Mark(1, 0), CellMark::None);
    // Emptying the translation marks it Missing, while the transcription cell of the same row
    // stays unmarked.
    editor.SetCell(0, 2, u"");
    EXPECT_EQ(editor.Mark(0, 2), CellMark::Missing);
    EXPECT_EQ(editor.Mark(0, 1), CellMark::None);

    shell.boxes.clear();
    // A NUL byte makes the file binary: it is refused, and the base opened before stays open.
    const auto binary = folder.Write("binary.qrv", std::string("a\0b", 3));
    EXPECT_FALSE(editor.OpenFile(binary));
    EXPECT_EQ(shell.boxes.at(0).text, u"binary.qrv is not a word base: it is not a text file.");
    EXPECT_EQ(editor.FilePath(), file) << "a refused file leaves the open base alone";
}

// The CSV starts with a byte order mark, uses semicolons and has a header. The preview shows that
// guess, progress is reported and ended once, the two entries are appended, and the row ";" is
// counted as skipped.
TEST_F(EditorTest, ImportShowsThePreviewAndIsOneUndoableChange) {
    OpenSample();
    const auto csv = folder.Write("words.csv", "\xEF\xBB\xBFword;translation\r\nfish;рыба\r\n;\r\nant;муравей\r\n");
    ASSERT_TRUE(editor.ImportFrom(csv));
    ASSERT_EQ(shell.guesses.size(), 1u);
    EXPECT_EQ(shell.guesses[0].delimiter, ';');
    EXPECT_TRUE(shell.guesses[0].headerRow);
    EXPECT_FALSE(shell.progress.empty());
    EXPECT_EQ(shell.progressEnded, 1);
    EXPECT_EQ(Words(), (std::vector<std::u16string>{u"cat", u"dog", u"bird", u"fish", u"ant"}));
    EXPECT_EQ(shell.statuses.back(),
              u"Imported 2 entries; 1 empty rows skipped, 0 line breaks in cells replaced by spaces.");
    // The whole import is a single history step, so one undo takes both entries out again.
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(table.Size(), 3);

    // Cancelling the progress or rejecting the preview both make ImportFrom fail and leave the
    // three rows alone.
    shell.cancelProgress = true;
    EXPECT_FALSE(editor.ImportFrom(csv));
    shell.acceptImport = false;
    EXPECT_FALSE(editor.ImportFrom(csv));
    EXPECT_EQ(table.Size(), 3);
}

// UTF-16 puts a NUL byte beside every ASCII character and a control character beside every Cyrillic one.
TEST_F(EditorTest, ImportRefusesWhatIsNotUtf8Text) {
    OpenSample();
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"program.csv",
         "\x7F"
         "ELF\x02\x01\x01\0\0\0word,translation\n"s},
        {"utf16.csv", "\xFF\xFEw\0,\0t\0\r\0\n\0"s},
        {"utf16-no-bom.csv", "w\0,\0t\0\n\0"s},
        {"utf16-cyrillic.csv", "\x34\x04\x3E\x04\x3C\x04"},
        {"escape.csv", "word,\x1B[31mred\n"},
    };
    // Each refused file produces exactly one error box naming it, and no preview is shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell.boxes.clear();
        EXPECT_FALSE(editor.ImportFrom(folder.Write(c.name, c.bytes)));
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0].icon, BoxIcon::Error);
        EXPECT_EQ(shell.boxes[0].text, FromStore(c.name) +
                                           u" is not text in UTF-8 (it is a binary file, or text saved as UTF-16): "
                                           u"nothing was imported. Save it as CSV in UTF-8 and import it again.");
    }
    EXPECT_TRUE(shell.guesses.empty()) << "no preview of a binary file";
    EXPECT_EQ(table.Size(), 3);
    EXPECT_FALSE(editor.Modified());

    const auto text = folder.Write("text.csv", "w\tt\v\f\r\nx\ty\x1A");  // blanks and the DOS end mark are text
    EXPECT_TRUE(editor.ImportFrom(text));
}

// Search is case-insensitive over every column, starting after the given cell and wrapping round.
// Backwards from row 1 word, row 0 has no "d", so it wraps to row 2 and scans columns from the
// right. птица has no "d", and [bɜːd] in column 1 matches.
TEST_F(EditorTest, FindSearchesAllColumnsIgnoringCaseAndWraps) {
    OpenSample();
    EXPECT_EQ(editor.Find(u"СОБ", {0, 0}, true), (CellPosition{1, 2}));
    EXPECT_EQ(editor.Find(u"ɜː", {0, 0}, true), (CellPosition{2, 1}));
    EXPECT_EQ(editor.Find(u"CAT", {2, 2}, true), (CellPosition{0, 0})) << "wraps round";
    EXPECT_EQ(editor.Find(u"d", {1, 0}, false), (CellPosition{2, 1})) << "backwards, wrapping past the first row";
    // The start cell itself is searched last, after the wrap, so a lone match is still found.
    EXPECT_EQ(editor.Find(u"dog", {1, 0}, true), (CellPosition{1, 0})) << "the only match is found again";
    EXPECT_EQ(editor.Find(u"zebra", {0, 0}, true), std::nullopt);
}

// With no trainer program in the folder, a box names the missing path and the editor does not end.
TEST_F(EditorTest, TrainThisBaseSavesStartsTheTrainerOnItAndEnds) {
    const auto file = OpenSample();
    editor.SetCell(0, 0, u"kitten");
    editor.TrainThisBase();
    EXPECT_EQ(shell.boxes.at(0).text,
              u"The program " + FromStore((folder.path / "quorvel").string()) + u" was not found.");
    EXPECT_FALSE(shell.ended);

    // An empty file at that path is enough to start it. The base is saved first, then the trainer
    // is started with the base's path as its only argument, and the shell is told to end.
    folder.Write("quorvel", "");
    editor.TrainThisBase();
    EXPECT_FALSE(editor.Modified());
    EXPECT_NE(ReadBytes(file).find("kitten"), std::string::npos);
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started[0], (std::vector<std::string>{(folder.path / "quorvel").string(), file.string()}));
    EXPECT_TRUE(shell.ended);
}

// The language pack is copied under a lowercase name and still found. With no settings file,
// Russian is chosen.
TEST_F(EditorTest, TextsFollowTheTrainersLanguage) {
    std::filesystem::create_directories(folder.path / "Langs");
    std::filesystem::copy_file(std::filesystem::path(QRV_PROGRAM_DIR) / "Langs" / "Russian.dll",
                               folder.path / "Langs" / "russian.dll");
    EditorTexts firstRun = EditorTexts::ForProgramFolder(folder.path);
    EXPECT_EQ(firstRun.GetLanguage(), EditorTexts::Language::Russian) << "the trainer's first run is Russian";
    folder.Write("settings.ini", "[QRV Configuration]\r\nLanguage=English\r\n");
    const EditorTexts english = EditorTexts::ForProgramFolder(folder.path);
    EXPECT_EQ(english(Text::AppTitle), u"Quorvel base editor");
    // Naming English with no English pack present falls back to the editor's built-in texts. The
    // language name in the settings is matched without regard to case.
    EXPECT_EQ(english(Text::ColumnWord), u"Word") << "no English pack here: the editor's own text";
    folder.Write("settings.ini", "[QRV Configuration]\r\nLanguage=RUSSIAN\r\n");
    const EditorTexts russian = EditorTexts::ForProgramFolder(folder.path);
    EXPECT_EQ(russian(Text::AppTitle), u"Редактор баз Quorvel");
    // Format fills the numbered placeholders in order.
    EXPECT_EQ(russian.Format(Text::EntryOfCount, {u"2", u"5"}), u"Запись 2 из 5");
    EXPECT_FALSE(russian(Text::ColumnWord).empty());
    EXPECT_NE(russian(Text::ColumnWord).back(), u':') << "the pack's label loses its colon";

    // The trainer finds a pack named in any script ignoring case; so does the editor, and its own texts
    // follow the language of the pack's texts, not of its name.
    std::filesystem::rename(folder.path / "Langs" / "russian.dll", folder.path / "Langs" / "Русский.dll");
    folder.Write("settings.ini", "[QRV Configuration]\r\nLanguage=рУССКИЙ\r\n");
    const EditorTexts named = EditorTexts::ForProgramFolder(folder.path);
    EXPECT_EQ(named(Text::ColumnWord), u"Слово");
    EXPECT_EQ(named(Text::AppTitle), u"Редактор баз Quorvel");
}

}  // namespace
}  // namespace qrv::editor
