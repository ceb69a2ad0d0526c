/*
 * Checks how the trainer judges a typed translation. This covers the verdict and the letter counts
 * in m().Counters, the colour and letter of each cell reached through Panel, the service bar
 * notice, and the reports to plug-ins gathered in f.messages and f.trInfos. Each test opens a base
 * through StartWithBase or StartWithRules, which clear those reports so only the answers' own
 * reports remain. A test then answers with f.Answer, or drives okbtnClick, iwordKeyDown and
 * iwordKeyPress directly. Table tests build a fresh TrainerFixture for each case, so counters
 * never carry over from one case to the next.
 */
#include <gtest/gtest.h>

#include "platform/text.h"
#include "support/trainer_fixture.h"
#include "u_plug_msg.h"

namespace qrv::test {
namespace {

// Two entries; the second one's word, "tree", is what the main window shows once the first has
// been answered.
const std::vector<Entry> kHausBase = {{"house", "[haʊs]", "Haus"}, {"tree", "[triː]", "Baum"}};

// Settings that keep the options out of the way; a test adds the ones it is about.
void StartWithBase(TrainerFixture& f, const std::vector<Entry>& entries, const std::string& settings = "") {
    f.StartQuietly(settings);
    f.OpenThroughDialog(f.WriteBase("base.qrv", entries));
    // Opening the base sends reports of its own; clearing them leaves only those the answers send.
    f.messages.clear();
    f.trInfos.clear();
}

class AnswerCheck : public ::testing::Test {
protected:
    void StartWith(const std::vector<Entry>& entries, const std::string& settings = "") {
        StartWithBase(f, entries, settings);
    }
    Tf_main& m() { return f.Main(); }
    TrainerFixture f;
};

struct CellCase {
    const char* name;
    std::u16string answer;
    std::string cells;  // per cell: g green, r red, b blue, . untouched
    std::u16string shown;
    // Letter counts expected after the single answer.
    int correctLetters, incorrectLetters;
};

TEST(AnswerCheckCells, WrongAnswersColourTheLetterCells) {
    // "haus" against "Haus": case counts, so only the first cell is red, with 3 right letters and
    // 1 wrong. A missing letter is a red cell with no text. Extra typed letters are blue and count
    // as neither right nor wrong, yet the word is still wrong.
    const CellCase cases[] = {
        {"case counts", u"haus", "rggg", u"haus", 3, 1},
        {"missing letter", u"Hau", "gggr", u"Hau", 3, 1},
        {"extra letters", u"Hausen", "ggggbb", u"Hausen", 4, 0},
        {"trailing space", u"Haus ", "ggggb", u"Haus ", 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrainerFixture f;
        StartWithBase(f, kHausBase);
        Tf_main& m = f.Main();
        f.Answer(c.answer);
        EXPECT_EQ(m.Counters.IncorrectWords, 1);
        EXPECT_EQ(m.Counters.CorrectLetters, c.correctLetters);
        EXPECT_EQ(m.Counters.IncorrectLetters, c.incorrectLetters);
        for (size_t i = 0; i < c.cells.size(); ++i) {
            const Control& cell = m.Panel(static_cast<int>(i) + 1);
            // Any mark other than g or r expects blue.
            const Rgb want = c.cells[i] == 'g' ? colour::Green : c.cells[i] == 'r' ? colour::Red : colour::Blue;
            EXPECT_EQ(cell.font.colour, want) << "cell " << i + 1;
            // Past the shown answer a cell must be empty, as the missing fourth letter of "Hau"
            // is.
            EXPECT_EQ(cell.text, i < c.shown.size() ? c.shown.substr(i, 1) : u"") << "cell " << i + 1;
        }
        EXPECT_EQ(m.servbar.text, EnglishText(72));
        EXPECT_EQ(m.servbar.font.colour, colour::Red);
        EXPECT_EQ(m.word.text, u"tree");
        // AnswerList keeps the typed answer at the index of its entry.
        EXPECT_EQ(m.AnswerList[1], ToStore(c.answer));
    }
}

TEST_F(AnswerCheck, RightAnswerCountsTheWholeTranslation) {
    StartWith(kHausBase);
    f.Answer(u"Haus");
    EXPECT_EQ(m().Counters.CorrectWords, 1);
    EXPECT_EQ(m().Counters.CorrectLetters, 4);
    EXPECT_EQ(m().servbar.text, EnglishText(71));
    EXPECT_EQ(m().servbar.font.colour, colour::Green);
    // A right answer leaves the cells empty.
    EXPECT_TRUE(m().Panel(1).text.empty());
    EXPECT_EQ(m().word.text, u"tree");
    EXPECT_EQ(m().CurrentIndex, 2);
    EXPECT_TRUE(m().iword.text.empty());
}

TEST_F(AnswerCheck, OnlyTheFirstTwentyLettersAreCompared) {
    const std::string translation = "abcdefghijklmnopqrstuvwxy";  // 25 letters
    std::u16string answer = FromStore(translation);
    // Index 21 is the 22nd letter, beyond the first twenty.
    answer[21] = u'Z';
    StartWith({{"long", "[l]", translation}});
    f.Answer(answer);
    // The word is still wrong, but only twenty letters are counted, and all of them are right.
    EXPECT_EQ(m().Counters.IncorrectWords, 1);
    EXPECT_EQ(m().Counters.CorrectLetters, 20);
    EXPECT_EQ(m().Counters.IncorrectLetters, 0);
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(m().Panel(n).font.colour, colour::Green);
}

TEST_F(AnswerCheck, EmptyAnswersAndEntriesWithoutTranslationCountNothing) {
    // The second entry has an empty translation.
    StartWith({{"house", "[h]", "Haus"}, {"blank", "[b]", ""}}, "Blocking notifications=1\r\n");
    // An empty answer changes no counter and keeps the position.
    f.Answer(u"");
    EXPECT_EQ(m().servbar.text, EnglishText(69));  // shown even while notices are blocked
    EXPECT_EQ(m().servbar.font.colour, colour::Blue);
    EXPECT_EQ(m().CurrentIndex, 1);
    f.Answer(u"Haus");
    EXPECT_TRUE(m().servbar.text.empty());  // the right-answer notice is blocked
    EXPECT_EQ(m().ProgramNotice.text, EnglishText(69));
    // Any answer to an entry without a translation gives text 70, clears the field and keeps the
    // position at 2.
    f.Answer(u"anything");
    EXPECT_EQ(m().servbar.text, EnglishText(70));
    EXPECT_TRUE(m().iword.text.empty());
    EXPECT_EQ(m().CurrentIndex, 2);
    // Only the "Haus" answer was counted as a word.
    EXPECT_EQ(m().Counters.CorrectWords + m().Counters.IncorrectWords, 1);
}

// The answer rules turned on by lines of section "Answer rules".
void StartWithRules(TrainerFixture& f, const std::vector<Entry>& entries, const std::string& rules,
                    const std::string& settings = "") {
    // The rules section follows the quiet settings, so each case turns on exactly the rules it
    // names.
    f.WriteSettings(QuietSettings(settings) + "[Answer rules]\r\n" + rules);
    f.Start();
    f.OpenThroughDialog(f.WriteBase("base.qrv", entries));
    f.messages.clear();
    f.trInfos.clear();
}

struct RuledCase {
    const char* name;
    std::string rules, translation;
    std::u16string answer;
    bool right;
    int correctLetters, incorrectLetters;
    std::u16string notice;  // empty: the right or wrong answer's own text
    std::string colours;    // cells of a wrong answer: g green, r red, b blue
};

TEST(AnswerCheckRules, RulesDecideTheVerdictTheNoticeAndTheCells) {
    // When a rule accepts an answer that differs from the translation, the notice reads "Right: "
    // followed by the translation; an exact answer keeps the plain text 71. An alternative counts
    // only its own letters, so "здание" gives 6. A wrong answer is coloured against the nearest
    // alternative, so "здани" gets five green cells and a red sixth for the missing letter.
    const RuledCase cases[] = {
        {"every rule off: case counts", "", "Haus", u"haus", false, 3, 1, u"", "rggg"},
        {"a rule written off", "Ignore case=0\r\n", "Haus", u"haus", false, 3, 1, u"", "rggg"},
        {"case ignored", "Ignore case=1\r\n", "Haus", u"haus", true, 4, 0, u"Right: Haus", ""},
        {"exact answer under a rule", "Ignore case=1\r\n", "Haus", u"Haus", true, 4, 0, u"", ""},
        {"accents and blanks", "Ignore accents=1\r\nIgnore extra blanks=1\r\n", "ёж", u" еж ", true, 2, 0, u"Right: ёж",
         ""},
        {"an alternative counts its own letters", "Alternatives=1\r\n", "дом; здание", u"здание", true, 6, 0,
         u"Right: дом; здание", ""},
        {"wrong under the rule", "Ignore case=1\r\n", "Haus", u"hAUx", false, 3, 1, u"", "gggr"},
        {"cells against the nearest alternative", "Alternatives=1\r\n", "дом; здание", u"здани", false, 5, 1, u"",
         "gggggr"},
    };
    for (const RuledCase& c : cases) {
        SCOPED_TRACE(c.name);
        TrainerFixture f;
        StartWithRules(f, {{"word", "[w]", c.translation}, {"tree", "[t]", "Baum"}}, c.rules);
        f.Answer(c.answer);
        const Tf_main& m = f.Main();
        EXPECT_EQ(m.Counters.CorrectWords, c.right ? 1 : 0);
        EXPECT_EQ(m.Counters.IncorrectWords, c.right ? 0 : 1);
        EXPECT_EQ(m.Counters.CorrectLetters, c.correctLetters);
        EXPECT_EQ(m.Counters.IncorrectLetters, c.incorrectLetters);
        EXPECT_EQ(m.servbar.text, !c.notice.empty() ? c.notice : EnglishText(c.right ? 71 : 72));
        EXPECT_EQ(m.servbar.font.colour, c.right ? colour::Green : colour::Red);
        // Checks the cells of the wrong answer plus the one just after them, which must be empty;
        // kLetterCells bounds the loop.
        for (size_t i = 0; i < c.colours.size() + 1 && i < kLetterCells; ++i) {
            const Control& cell = m.Panel(static_cast<int>(i) + 1);
            if (i == c.colours.size()) {
                EXPECT_TRUE(cell.text.empty()) << "cell " << i + 1;
                continue;
            }
            const Rgb want = c.colours[i] == 'g' ? colour::Green : c.colours[i] == 'r' ? colour::Red : colour::Blue;
            EXPECT_EQ(cell.font.colour, want) << "cell " << i + 1;
            // At a missing letter, substr at the answer's end gives an empty string, so that red
            // cell must hold no text.
            EXPECT_EQ(cell.text, c.answer.substr(i, 1)) << "cell " << i + 1;
        }
        // The typed answer is what is kept and reported; the plug-ins hear the trainer's verdict.
        EXPECT_EQ(m.word.text, u"tree");
        EXPECT_EQ(m.AnswerList[1], ToStore(c.answer));
        // One trInfo for the one answer.
        ASSERT_EQ(f.trInfos.size(), 1u);
        EXPECT_EQ(f.trInfos[0].answer, c.answer);
        EXPECT_EQ(f.trInfos[0].answerRight, c.right);
    }
}

TEST(AnswerCheckRules, BlockedNoticesHideTheAcceptedFormToo) {
    TrainerFixture f;
    StartWithRules(f, kHausBase, "Ignore case=1\r\n", "Blocking notifications=1\r\n");
    // The empty answer puts text 69 up, and the accepted "HAUS" then shows nothing, not even
    // "Right: Haus".
    f.Answer(u"");
    f.Answer(u"HAUS");
    EXPECT_EQ(f.Main().Counters.CorrectWords, 1);
    EXPECT_TRUE(f.Main().servbar.text.empty());
    EXPECT_EQ(f.Main().ProgramNotice.text, EnglishText(69));
}

struct EmojiCase {
    const char* name;
    std::u16string answer;
    int correctWords, correctLetters, incorrectLetters;
    std::u16string firstCell, secondCell;
};

TEST(AnswerCheckLetters, ACharacterOutsideTheBasicPlaneIsOneLetterAndOneCell) {
    const EmojiCase cases[] = {
        {"right", u"a\U0001F600", 1, 2, 0, u"", u""},
        {"wrong emoji", u"a\U0001F601", 0, 1, 1, u"a", u"\U0001F601"},
        {"letter for the emoji", u"ab", 0, 1, 1, u"a", u"b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrainerFixture f;
        StartWithBase(f, {{"smile", "[s]", "a\U0001F600"}, {"tree", "[t]", "Baum"}});
        f.Answer(c.answer);
        const Tf_main& m = f.Main();
        EXPECT_EQ(m.Counters.CorrectWords, c.correctWords);
        EXPECT_EQ(m.Counters.CorrectLetters, c.correctLetters);
        EXPECT_EQ(m.Counters.IncorrectLetters, c.incorrectLetters);
        EXPECT_EQ(m.Panel(1).text, c.firstCell);
        EXPECT_EQ(m.Panel(2).text, c.secondCell);
        // Cell 3 stays empty, so the pair did not spill into a third cell.
        EXPECT_TRUE(m.Panel(3).text.empty());
    }
}

TEST_F(AnswerCheck, RepeatInputKeepsTheEntryAndTakesBackTheWordCount) {
    StartWith(kHausBase, "Repeat input=1\r\n");
    // With Repeat input on, a wrong answer keeps position 1. The wrong word is taken back, but its
    // wrong letter stays counted, and nothing reaches the plug-ins.
    f.Answer(u"Hau");
    EXPECT_EQ(m().CurrentIndex, 1);
    EXPECT_EQ(m().Counters.IncorrectWords, 0);
    EXPECT_EQ(m().Counters.IncorrectLetters, 1);
    EXPECT_TRUE(f.messages.empty());
    EXPECT_TRUE(f.trInfos.empty());
    f.Answer(u"Haus");
    EXPECT_EQ(m().CurrentIndex, 2);
}

TEST_F(AnswerCheck, ForwardPassEndsAfterTheLastEntry) {
    StartWith(kHausBase);
    f.Answer(u"Haus");
    f.Answer(u"Baum");
    // Each answer sends PM_ANSWER_CHECKED, then the end of the base sends PM_BASE_DONE once.
    EXPECT_EQ(f.messages, (std::vector<int32_t>{PM_ANSWER_CHECKED, PM_ANSWER_CHECKED, PM_BASE_DONE}));
    // The position returns to 0 at the end, the statistics window opens and Timer7 stops.
    EXPECT_EQ(m().CurrentIndex, 0);
    EXPECT_EQ(m().servbar.text, EnglishText(73));
    EXPECT_TRUE(f.Stats().f_stats.visible);
    EXPECT_FALSE(m().Timer7.Enabled());
    ASSERT_EQ(f.trInfos.size(), 2u);
    EXPECT_EQ(f.trInfos[0].entryIndex, 1);  // reported before the position moves
    EXPECT_EQ(f.trInfos[0].answer, u"Haus");
    EXPECT_TRUE(f.trInfos[0].answerRight);
    // The pass is over: OK and Enter do nothing although the button stays enabled.
    EXPECT_TRUE(m().okbtn.enabled);
    m().iword.SetText(u"Haus");
    m().okbtnClick();
    m().iwordKeyDown(kKeyEnter);
    // CorrectWords is still 2, so neither okbtnClick nor Enter counted the extra "Haus".
    EXPECT_EQ(m().Counters.CorrectWords, 2);
}

TEST_F(AnswerCheck, BackwardPassRunsFromTheLastEntry) {
    StartWith({{"one", "[1]", "eins"}, {"two", "[2]", "zwei"}, {"three", "[3]", "drei"}},
              "Training from the end=1\r\n");
    f.trInfos.clear();
    // Backward training shows the last entry first, with BackIndex at 3.
    EXPECT_EQ(m().word.text, u"three");
    EXPECT_EQ(m().BackIndex, 3);
    f.Answer(u"drei");
    EXPECT_EQ(m().word.text, u"two");
    EXPECT_EQ(m().CurrentIndex, 2);
    EXPECT_EQ(m().BackIndex, 2);
    ASSERT_EQ(f.trInfos.size(), 1u);
    EXPECT_EQ(f.trInfos[0].position, 2);  // the new position, with the entry just checked
    EXPECT_EQ(f.trInfos[0].entryIndex, 3);
    f.Answer(u"zwei");
    f.Answer(u"eins");
    // Both indexes reach 0 once the first entry has been answered.
    EXPECT_EQ(m().BackIndex, 0);
    EXPECT_EQ(m().CurrentIndex, 0);
    EXPECT_EQ(f.messages.back(), PM_BASE_DONE);
}

TEST_F(AnswerCheck, EnterEmptiesTheClipboardAndOkDoesNot) {
    StartWith(kHausBase);
    f.shell.clipboard = "kept";
    m().iword.SetText(u"Haus");
    // okbtnClick must leave the clipboard alone; the single clear expected afterwards comes with
    // f.Answer.
    m().okbtnClick();
    EXPECT_EQ(f.shell.clipboard, "kept");
    f.Answer(u"Baum");
    EXPECT_EQ(f.shell.clipboardClears, 1);
}

TEST_F(AnswerCheck, DigitsNeverReachTheAnswerField) {
    StartWith(kHausBase);
    // iwordKeyPress returns false for each digit from '0' to '9', so the key is dropped, and true
    // for letters of any script.
    for (char16_t ch = u'0'; ch <= u'9'; ++ch) EXPECT_FALSE(m().iwordKeyPress(ch));
    EXPECT_TRUE(m().iwordKeyPress(u'a'));
    EXPECT_TRUE(m().iwordKeyPress(u'ж'));
}

TEST_F(AnswerCheck, EmptyBaseEndsThePassAtTheFirstCheck) {
    // An empty base still enables the answer field; the first check finds no entry and ends the
    // pass.
    StartWith({});
    EXPECT_EQ(m().WordCountN(), 0);
    EXPECT_TRUE(m().iword.enabled);
    f.Answer(u"");
    EXPECT_EQ(m().CurrentIndex, 0);
    EXPECT_EQ(f.messages, std::vector<int32_t>{PM_BASE_DONE});
}

}  // namespace
}  // namespace qrv::test
