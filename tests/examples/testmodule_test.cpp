/*
 * Runs the trainer with the sample test module copied into its testmodule folder and checks the
 * module's flash-card pass: which base it picks, what the word field and status bar show on each
 * Enter, when the program ends, and how it treats a missing, long, refused or named base.
 * FlashCards sets up the folder, Enter presses Enter in the answer field, and NamedBase points
 * QRV_FLASHCARDS at one base for the life of one test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/trainer_fixture.h"

namespace qrv::test {
namespace {

// The trainer with the sample test module in testmodule/ of its program folder.
struct FlashCards : TrainerFixture {
    FlashCards() {
        std::filesystem::create_directories(Folder() / "testmodule");
        // The module is loaded from testmodule/testmodule.so under the program folder, the name
        // given here.
        std::filesystem::copy_file(QRV_TESTMODULE, Folder() / "testmodule" / "testmodule.so");
    }
    // Enter in the answer field, as the user presses it.
    void Enter() { Answer(u""); }
    std::u16string Word() { return Main().word.text; }
    std::u16string Bar() { return Main().servbar.text; }
};

// QRV_FLASHCARDS for one test.
struct NamedBase {
    // The environment variable is overwritten if it is already set, and removed again when the
    // object goes, so it does not reach later tests.
    explicit NamedBase(const std::filesystem::path& base) { setenv("QRV_FLASHCARDS", base.c_str(), 1); }
    ~NamedBase() { unsetenv("QRV_FLASHCARDS"); }
};

TEST(SampleTestModule, ReviewsTheFirstBaseOfTheBasesFolderCardByCardAndEndsTheProgramAfterTheLast) {
    FlashCards f;
    f.WriteBase("animals.qrv", {{"cat", "[kæt]", "кот"}, {"dog", "", "пёс"}});
    f.WriteBase("Birds.qrv", {{"owl", "[aʊl]", "сова"}});  // before "animals" byte by byte, not by name
    // A directory whose name ends in .qrv, which must not be read as a base.
    std::filesystem::create_directories(f.Folder() / "Bases" / "a folder.qrv");
    f.StartQuietly();
    Tf_main& main = f.Main();
    ASSERT_TRUE(main.TestMode);
    // The cards come from animals.qrv, so neither Birds.qrv nor the folder is taken first.
    EXPECT_EQ(main.CurrentIndex, 1);

    // Each card shows its word with the position and count in the bar. After Enter it shows the
    // translation, with the transcription in the bar.
    const struct {
        std::u16string word, bar;
        int position;
    } shown[] = {
        {u"cat", u"1 / 2", 1},
        {u"кот", u"[kæt]", 1},
        {u"dog", u"2 / 2", 2},
        {u"пёс", u"dog", 2},  // no transcription: the word,
    };
    for (const auto& card : shown) {
        EXPECT_EQ(f.Word(), card.word);
        EXPECT_EQ(f.Bar(), card.bar);
        EXPECT_EQ(main.CurrentIndex, card.position);
        EXPECT_EQ(main.WordCountN(), 2);
        EXPECT_FALSE(f.shell.ended);
        f.Enter();
    }
    // The fourth Enter, after the last card's translation, ends the program.
    EXPECT_TRUE(f.shell.ended);
    EXPECT_TRUE(main.Ended());
}

TEST(SampleTestModule, TheNamedBaseIsReadByTheProgramsRules) {
    FlashCards f;
    f.WriteBase("first.qrv", {{"not", "", "this one"}});
    // LF and CR LF lines, a line that is not UTF-8 (read as empty), and an empty entry that ends the base.
    const auto base =
        f.WriteFile("elsewhere/words.qrv", "one\n[wʌn]\r\nодин\r\n\xC3\x28\n\nдва\n\n\r\n\nthree\n\nтри\n");
    NamedBase named(base);
    f.StartQuietly();
    // Entry 1 is one/[wʌn]/один. Entry 2 has an unreadable word, no transcription and два. The
    // empty entry after it ends the base, so three is never read and the count is 2.
    EXPECT_EQ(f.Word(), u"one");
    EXPECT_EQ(f.Bar(), u"1 / 2");
    f.Enter();
    EXPECT_EQ(f.Bar(), u"[wʌn]");
    f.Enter();
    // The word that is not UTF-8 comes out as empty.
    EXPECT_EQ(f.Word(), u"");
    f.Enter();
    EXPECT_EQ(f.Word(), u"два");
    // Entry 2 had no transcription either, so the bar shows its empty word.
    f.Enter();
    EXPECT_TRUE(f.shell.ended);
}

TEST(SampleTestModule, ABaseOfMoreThan300EntriesGivesThe300TheProgramReads) {
    FlashCards f;
    std::vector<Entry> entries;
    // Entries w1 to w301, one more than the program reads.
    for (int n = 1; n <= 301; ++n) entries.push_back({"w" + std::to_string(n), "", "t"});
    f.WriteBase("long.qrv", entries);
    f.StartQuietly();
    EXPECT_EQ(f.Bar(), u"1 / 300");
    EXPECT_EQ(f.Main().WordCountN(), 300);
}

TEST(SampleTestModule, WithoutCardsItSaysSoAndClosingEndsTheProgram) {
    FlashCards f;
    f.StartQuietly();
    EXPECT_TRUE(f.Main().TestMode);
    EXPECT_EQ(f.Bar(), u"No flash cards");
    // With no cards, the answer field is disabled.
    EXPECT_FALSE(f.Main().iword.enabled);
    f.Main().FormClose();
    EXPECT_TRUE(f.shell.ended);
}

TEST(SampleTestModule, ABaseTheProgramRefusesIsSaid) {
    FlashCards f;
    static constexpr char kBinary[] = "word\r\n\0\r\nслово\r\n";  // a NUL byte: no word base
    // sizeof minus one drops only the closing terminator. The string is built with a length, so
    // the NUL inside is kept; building it from the char pointer alone would stop at that NUL.
    f.WriteFile("Bases/binary.qrv", std::string(kBinary, sizeof kBinary - 1));
    f.StartQuietly();
    EXPECT_NE(f.BoxTexts().find("binary.qrv"), std::string::npos);  // the program's own message
    EXPECT_EQ(f.Bar(), u"Base not opened");
    // The refused base leaves no current card.
    EXPECT_EQ(f.Main().CurrentIndex, 0);
}

TEST(SampleTestModule, SpeaksTheProgramsLanguage) {
    FlashCards f;
    // The language pack is copied into the folder's Langs, from the program folder where the
    // trainer itself keeps it.
    std::filesystem::copy_file(std::filesystem::path(QRV_PROGRAM_DIR) / "Langs" / "Russian.dll",
                               f.Folder() / "Langs" / "Russian.dll");
    f.StartQuietly("Language=Russian\r\n");
    EXPECT_EQ(f.Bar(), u"Нет карточек");
}

TEST(SampleTestModule, ClosingTheWindowInTheMiddleEndsTheProgram) {
    FlashCards f;
    f.WriteBase("animals.qrv", {{"cat", "[kæt]", "кот"}, {"dog", "", "пёс"}});
    f.StartQuietly();
    f.Enter();
    // Closing after the first Enter, in the middle of the pass, ends the program and hides the
    // main window.
    f.Main().FormClose();
    EXPECT_TRUE(f.shell.ended);
    EXPECT_FALSE(f.Main().f_main.visible);
}

}  // namespace
}  // namespace qrv::test
