/*
 * Checks the statistics window Tf_stats as driven from Tf_main through a TrainerFixture. It covers
 * the window's fixed layout and the values and percentages it fills in. The window is filled when
 * opened by advstatsClick, when a pass ends, or when FormCreate is called directly. It also covers
 * what each of the three exits does to the training clock Timer7 and to the main window, and how
 * Save writes results.ini. Each test starts the trainer through StartWith or StartWithBase before
 * touching m() or s(), and several answer entries with f.Answer so that m().Counters comes from
 * real checks. Captions are compared with EnglishText ids and with language packs placed under
 * Langs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ini_file.h"
#include "platform/text.h"
#include "stats/percent.h"
#include "support/run_command.h"
#include "support/trainer_fixture.h"

namespace qrv::test {
namespace {

// Three entries of word, transcription and translation; the tests answer them with "eins", "zwei",
// "drei" or with a wrong "x".
const std::vector<Entry> kThree = {{"one", "[1]", "eins"}, {"two", "[2]", "zwei"}, {"three", "[3]", "drei"}};

class StatsWindow : public ::testing::Test {
protected:
    // The caller's settings text is put ahead of the fixed line, so a key it gives stands before
    // anything appended after it.
    void StartWith(const std::string& settings = "") {
        f.StartQuietly(settings + "Overall orphography statistics=0\r\n");
    }
    // remember: the state of "Remembering opened base" on the Settings tab, which the window reads.
    void StartWithBase(bool remember = true, const std::vector<Entry>& entries = kThree) {
        StartWith();
        base = f.WriteBase("base.qrv", entries);
        f.OpenThroughDialog(base);
        // The flag is set only after the base has been opened, so it is the state the window finds
        // when it is shown later.
        m().remopbase.checked = remember;
    }
    Tf_main& m() { return f.Main(); }
    Tf_stats& s() { return f.Stats(); }
    // Reads one key of section Results from results.ini in the fixture folder and gives "<absent>"
    // when the key is not found.
    std::string Result(const char* key) {
        return IniFile(f.Folder() / "results.ini").ReadString("Results", key, "<absent>");
    }

    TrainerFixture f;
    std::filesystem::path base;
};

// The three ways out of the window, each with the same clock rule.
using LeaveHandler = void (Tf_stats::*)();
// The order matters: WayOutName names the parameters by index as Exit, CloseButton and Save, so
// both arrays must stay in step.
const LeaveHandler kLeaveHandlers[] = {&Tf_stats::exitbtnClick, &Tf_stats::FormClose, &Tf_stats::savebtnClick};

TEST_F(StatsWindow, ControlListAndLayout) {
    StartWith();
    const std::vector<Control*> all = s().AllControls();
    // 23 controls: the form itself, ten caption and value pairs, and the two buttons.
    ASSERT_EQ(all.size(), 23u);
    EXPECT_EQ(all[0], &s().f_stats);
    EXPECT_EQ(s().f_stats.bounds.width, 320);
    EXPECT_EQ(s().f_stats.bounds.height, 420);
    EXPECT_FALSE(s().f_stats.visible);
    for (size_t i = 1; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->parent, &s().f_stats) << all[i]->name;
        EXPECT_EQ(all[i]->font.family, "Tahoma") << all[i]->name;
        EXPECT_EQ(all[i]->font.points, 8) << all[i]->name;
    }
    // Row r puts its caption at index 1 + 2r and its value at 2 + 2r, 30 pixels apart from y 40;
    // row 9 lands at y 310, above the buttons at 350.
    for (int row = 0; row < 10; ++row) {
        const Control& caption = *all[1 + 2 * row];
        const Control& value = *all[2 + 2 * row];
        EXPECT_EQ(caption.kind, ControlKind::Panel);
        EXPECT_EQ(caption.bounds, (Bounds{10, 40 + 30 * row, 177, 25})) << caption.name;
        EXPECT_EQ(value.bounds, (Bounds{190, 40 + 30 * row, 97, 25})) << value.name;
    }
    // all[20] is the value of the tenth row, 2 + 2 * 9.
    EXPECT_EQ(all[1], &s().lbl_base);
    EXPECT_EQ(all[20], &s().lpercent);
    EXPECT_EQ(s().savebtn.bounds, (Bounds{10, 350, 89, 25}));
    EXPECT_EQ(s().exitbtn.bounds, (Bounds{200, 350, 89, 25}));
    // Reached from the keyboard, as every control is.
    EXPECT_TRUE(s().savebtn.tabStop);
    EXPECT_TRUE(s().exitbtn.tabStop);
}

TEST_F(StatsWindow, WithoutABaseValuesAreEmptyAndSaveIsOffButCaptionsAreSet) {
    StartWith();
    // A leftover text must be cleared when no base is open, not kept from an earlier showing.
    s().rightw.text = u"stale";
    m().advstatsClick();
    EXPECT_TRUE(s().f_stats.visible);
    EXPECT_FALSE(s().savebtn.enabled);
    for (Control* value : {&s().base, &s().time, &s().allcount, &s().counter, &s().rightw, &s().wrongw, &s().rightl,
                           &s().wrongl, &s().wpercent, &s().lpercent})
        EXPECT_TRUE(value->text.empty()) << value->name;
    // Captions are filled even though there is no base to report on.
    EXPECT_EQ(s().f_stats.text, EnglishText(17));
    EXPECT_EQ(s().lbl_base.text, EnglishText(57));
    EXPECT_EQ(s().lbl_lpercent.text, EnglishText(66));
    EXPECT_EQ(s().savebtn.text, EnglishText(67));
    EXPECT_EQ(s().exitbtn.text, EnglishText(68));
}

TEST_F(StatsWindow, EndOfBaseShowsCountZeroAndThePercentagesOfThePass) {
    StartWithBase();
    // Time passes before the answers, so the timer text the window copies has moved on from its
    // start.
    f.clock.Advance(2000);
    f.Answer(u"eins");
    f.Answer(u"x");
    f.Answer(u"drei");
    // The third answer ends the pass, and the window opens without advstatsClick.
    ASSERT_TRUE(s().f_stats.visible);
    EXPECT_EQ(s().base.text, u"base.qrv");
    EXPECT_EQ(s().time.text, m().timer.text);
    EXPECT_EQ(s().allcount.text, u"3");
    // The counter reads 0 because the position returns to 0 when the pass ends; 2 right of 3 gives
    // 66.7, shown as 67%.
    EXPECT_EQ(s().counter.text, u"0");
    EXPECT_EQ(s().rightw.text, u"2");
    EXPECT_EQ(s().wrongw.text, u"1");
    EXPECT_EQ(s().wpercent.text, u"67%");
    EXPECT_EQ(s().rightl.text, IntToText(m().Counters.CorrectLetters));
    EXPECT_EQ(s().wrongl.text, IntToText(m().Counters.IncorrectLetters));
    EXPECT_EQ(s().lpercent.text, FromStore(PercentText(m().Counters.CorrectLetters, m().Counters.IncorrectLetters)));
    EXPECT_TRUE(s().savebtn.enabled);
    // The clock is already stopped at the end of a pass, and Exit must not restart it.
    EXPECT_FALSE(m().Timer7.Enabled());
    s().exitbtnClick();
    EXPECT_FALSE(m().Timer7.Enabled());
    EXPECT_FALSE(s().f_stats.visible);
    EXPECT_TRUE(m().f_main.visible);
}

TEST_F(StatsWindow, PercentagesOfAStartedSession) {
    StartWithBase();
    // Take the counters as correct words, incorrect words, correct letters and incorrect letters.
    // Then 1 of 8 words is 12.5, shown as 12%, while 3 of 8 letters is 37.5, shown as 38%, so
    // halves go to the even neighbour. A pair of zero counts reads 0%.
    const struct {
        SessionCounters counters;
        const char16_t* words;
        const char16_t* letters;
    } cases[] = {
        {{1, 7, 3, 5}, u"12%", u"38%"},
        {{2, 1, 0, 0}, u"67%", u"0%"},
        {{0, 0, 1, 7}, u"0%", u"12%"},
    };
    for (const auto& c : cases) {
        m().Counters = c.counters;
        m().advstatsClick();
        EXPECT_EQ(s().wpercent.text, c.words);
        EXPECT_EQ(s().lpercent.text, c.letters);
        // Closed before the next case so that advstatsClick reopens and refills the window.
        s().exitbtnClick();
    }
}

TEST_F(StatsWindow, NothingCountedYetReadsZeroWhateverAnEarlierRefillShowed) {
    StartWithBase();
    f.Answer(u"x");
    m().advstatsClick();
    ASSERT_EQ(s().wpercent.text, u"0%");  // 0 of 1
    // 3 right of 4 words gives 75%.
    m().Counters = {3, 1, 9, 3};
    s().FormCreate();
    ASSERT_EQ(s().wpercent.text, u"75%");
    // Empty counters after a refill that showed 75% must read 0% again, not keep the earlier
    // figure.
    m().Counters = {};
    s().FormCreate();
    EXPECT_EQ(s().wpercent.text, u"0%");
    EXPECT_EQ(s().lpercent.text, u"0%");
}

// Runs the test below once for each entry of kLeaveHandlers.
class StatsWindowLeaving : public StatsWindow, public ::testing::WithParamInterface<LeaveHandler> {};

TEST_P(StatsWindowLeaving, AtTheLastEntryBothPercentagesReadZeroAndTheClockStaysStopped) {
    StartWithBase();
    f.Answer(u"eins");
    f.Answer(u"zwei");
    // After two right answers, the position stands on the third and last entry.
    ASSERT_EQ(m().CurrentIndex, m().WordCountN());
    m().advstatsClick();
    EXPECT_EQ(s().counter.text, u"3");
    // At the last entry both percentages read 0%, although two words were answered right.
    EXPECT_EQ(s().wpercent.text, u"0%");
    EXPECT_EQ(s().lpercent.text, u"0%");
    // Calls the parameter member function on the window, inside m().Guarded.
    m().Guarded([this] { (s().*GetParam())(); });
    EXPECT_FALSE(m().Timer7.Enabled());
    EXPECT_FALSE(s().f_stats.visible);
    // No message box may appear on leaving, whichever way out is taken.
    EXPECT_TRUE(f.shell.boxes.empty()) << f.BoxTexts();
}

// Names the instantiations by their position in kLeaveHandlers; a fourth handler without a fourth
// name would index past the array.
std::string WayOutName(const ::testing::TestParamInfo<LeaveHandler>& info) {
    const char* names[] = {"Exit", "CloseButton", "Save"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, StatsWindowLeaving, ::testing::ValuesIn(kLeaveHandlers), WayOutName);

TEST_F(StatsWindow, LeavingAStartedSessionRestartsTheClockEvenWhenItWasHeld) {
    StartWithBase();
    f.Answer(u"eins");
    for (LeaveHandler leave : kLeaveHandlers) {
        m().Timer7.SetEnabled(false);  // as a plug-in holding the training does
        m().advstatsClick();
        // The main window is hidden here, so each exit is seen to show it again.
        m().f_main.visible = false;
        m().Guarded([&] { (s().*leave)(); });
        EXPECT_TRUE(m().Timer7.Enabled());
        EXPECT_FALSE(s().f_stats.visible);
        EXPECT_TRUE(m().f_main.visible);
    }
    // A timer text that moves with the clock shows that Timer7 really runs after the last exit.
    const std::u16string before = m().timer.text;
    f.clock.Advance(1000);
    EXPECT_NE(m().timer.text, before);
}

TEST_F(StatsWindow, TenLineBaseHasThreeWords) {
    StartWith();
    // Ten lines make three entries of three lines each; the tenth line does not count.
    f.OpenThroughDialog(f.WriteFile("Bases/ten.qrv", "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n"));
    m().advstatsClick();
    EXPECT_EQ(s().allcount.text, u"3");
}

TEST_F(StatsWindow, UnrememberedBaseShowsAndSavesText82) {
    StartWithBase(false);
    m().advstatsClick();
    // With remembering off, the base field shows text 82 instead of the file name, and Save writes
    // that same text.
    EXPECT_EQ(s().base.text, EnglishText(82));
    s().savebtnClick();
    EXPECT_EQ(Result("Base name"), ToStore(EnglishText(82)));
}

TEST_F(StatsWindow, SaveWritesTheTenRowsInOrderAndLeavesOtherKeys) {
    // Four entries, so after two answers the counter reads 3.
    StartWithBase(true, {{"one", "[1]", "eins"}, {"two", "[2]", "zwei"}, {"3", "[3]", "drei"}, {"4", "[4]", "vier"}});
    // Keys already in the file, including an old Time, must survive or be replaced where they
    // stand.
    f.WriteFile("results.ini", "[Other]\r\nkeep=1\r\n[Results]\r\nNote=mine\r\nTime=old\r\n");
    f.Answer(u"eins");
    f.Answer(u"x");
    m().advstatsClick();
    s().savebtnClick();
    const char* keys[] = {"Base name",
                          "Time",
                          "Words in base",
                          "Count",
                          "Correct words",
                          "Incorrect words",
                          "Correct letters",
                          "Incorrect letters",
                          "Percent of correct words",
                          "Percent of correct letters"};
    const Control* values[] = {&s().base,   &s().time,   &s().allcount, &s().counter,  &s().rightw,
                               &s().wrongw, &s().rightl, &s().wrongl,   &s().wpercent, &s().lpercent};
    for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(Result(keys[i]), ToStore(values[i]->text)) << keys[i];
    // Two answers were made, so the position is 3; one right of two gives 50%.
    EXPECT_EQ(Result("Count"), "3");
    EXPECT_EQ(Result("Percent of correct words"), "50%");

    const std::string file = f.ReadFile("results.ini");
    // rfind from position 0 tests that the file still starts with the untouched lines up to Time=.
    EXPECT_EQ(file.rfind("[Other]\r\nkeep=1\r\n[Results]\r\nNote=mine\r\nTime=", 0), 0u) << file;
    // Each key must be found at or after the one before it, which checks the order the keys were
    // written in.
    size_t at = 0;
    for (const char* key : keys) {
        if (std::string(key) == "Time") continue;  // replaced where it stood
        const size_t found = file.find(std::string(key) + "=", at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
    // Save also closes the window and restarts the clock, as the other exits do.
    EXPECT_FALSE(s().f_stats.visible);
    EXPECT_TRUE(m().Timer7.Enabled());
}

TEST_F(StatsWindow, SecondSaveKeepsOnlyTheSecondSession) {
    StartWithBase();
    f.Answer(u"eins");
    f.Answer(u"zwei");
    m().advstatsClick();
    s().savebtnClick();
    ASSERT_EQ(Result("Correct words"), "2");
    // resetbtnClick starts a new session on the same base before the second save.
    m().resetbtnClick();
    f.Answer(u"x");
    m().advstatsClick();
    s().savebtnClick();
    EXPECT_EQ(Result("Correct words"), "0");
    EXPECT_EQ(Result("Incorrect words"), "1");
    // After the reset and one answer, the position is 2.
    EXPECT_EQ(Result("Count"), "2");
    const std::string file = f.ReadFile("results.ini");
    size_t count = 0;
    // The search is case sensitive, so "Incorrect words=" is not counted; exactly one "Correct
    // words=" means the second save replaced the first.
    for (size_t at = file.find("Correct words="); at != std::string::npos; at = file.find("Correct words=", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << file;
}

TEST_F(StatsWindow, UnwritableResultsFileKeepsTheWindowOpenAndTheClockAsItWas) {
    StartWithBase();
    f.Answer(u"eins");
    std::filesystem::create_directories(f.Folder() / "results.ini");  // refuses every write, even root's
    m().advstatsClick();
    m().Guarded([this] { s().savebtnClick(); });
    // The failed write is reported in a single box that carries the system's reason.
    ASSERT_EQ(f.shell.boxes.size(), 1u);
    EXPECT_EQ(f.shell.boxes[0].text,
              "Unable to write to " + (f.Folder() / "results.ini").string() + ": Is a directory");
    // A failed save leaves the window open and Timer7 off, as it was while the window showed.
    EXPECT_TRUE(s().f_stats.visible);
    EXPECT_FALSE(m().Timer7.Enabled());
}

TEST_F(StatsWindow, CaptionsFollowTheListedPackAndAnUnreadableOneChangesNothing) {
    // A file that cannot be loaded as a library, yet is listed as a language.
    f.WriteFile("Langs/Broken.dll", "not a library");
    StartWith("Language=Broken\r\n");  // the first key of a name wins
    ASSERT_EQ(m().langch.ItemText(), u"Broken");
    EXPECT_EQ(s().f_stats.text, EnglishText(17));  // the built-in English, never blank
    EXPECT_EQ(s().lbl_base.text, EnglishText(57));
    EXPECT_EQ(s().savebtn.text, EnglishText(67));

    // Only the selection changes here; opening the window is what reads it.
    m().langch.itemIndex = 1;  // chosen on the Settings tab, not yet applied
    ASSERT_EQ(m().langch.ItemText(), u"English");
    m().advstatsClick();
    EXPECT_EQ(s().lbl_wpercent.text, EnglishText(65));

    // Back on the broken pack, a refill keeps the English texts instead of blanking them.
    m().langch.itemIndex = 0;
    s().FormCreate();
    EXPECT_EQ(s().f_stats.text, EnglishText(17));
    EXPECT_EQ(s().lbl_wpercent.text, EnglishText(65));
    EXPECT_EQ(s().exitbtn.text, EnglishText(68));
}

#ifdef QRVRC_PATH
// A pack with a few of the window's texts: the others keep what the last pack gave them.
TEST_F(StatsWindow, TextsAPackLacksKeepTheirPreviousWording) {
    // A UTF-8 resource script that holds only texts 17, 58 and 82.
    const auto rc = f.WriteFile("partial.rc",
                                "#pragma code_page(65001)\nSTRINGTABLE\nBEGIN\n 17, \"Tally\"\n 58, \"Elapsed:\"\n"
                                " 82, \"\xCE\xA9\xCE\xA3 hidden\"\nEND\n");
    // QRVRC_PATH compiles the script into Langs/Partial.dll; stderr is folded into the output
    // shown when the compile fails.
    const auto compiled = RunCommand(std::string(QRVRC_PATH) + " '" + rc.string() + "' '" +
                                     (f.Folder() / "Langs" / "Partial.dll").string() + "' 2>&1");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.out;
    StartWithBase(false);
    ASSERT_EQ(m().langch.items, (std::vector<std::u16string>{u"English", u"Partial"}));
    m().advstatsClick();
    // The English showing sets lbl_time first, so that keeping the previous wording can be told
    // apart from a change.
    ASSERT_EQ(s().lbl_time.text, EnglishText(58));
    s().exitbtnClick();

    m().langch.itemIndex = 1;
    m().advstatsClick();
    EXPECT_EQ(s().f_stats.text, u"Tally");
    EXPECT_EQ(s().lbl_time.text, u"Elapsed:");
    // Texts 57 and 67 are absent from the pack, so these captions keep the English wording.
    EXPECT_EQ(s().lbl_base.text, EnglishText(57));
    EXPECT_EQ(s().savebtn.text, EnglishText(67));
    EXPECT_EQ(s().base.text, u"ΩΣ hidden");
    s().savebtnClick();
    // The saved base name holds the same text in the stored encoding.
    EXPECT_EQ(Result("Base name"), "\xCE\xA9\xCE\xA3 hidden");
}
#endif

}  // namespace
}  // namespace qrv::test
