/*
 * Checks the overall totals in ovstats.ini: a baseline read from the file at start plus the
 * session's answers, written on Timer8 ticks while "Overall orphography statistics" is on.
 * OverallStats starts a fixture with an optional baseline and option line and reads single totals
 * back. OverallTotals replays one-letter step scripts. On a restart it carries settings.ini and
 * ovstats.ini into a fresh fixture, so the checks can show that each answer, letter and pass is
 * counted exactly once. Further cases cover wrapping at the int32 limit and a failing write.
 */
#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "support/trainer_fixture.h"

namespace qrv::test {
namespace {

// Every translation has four letters, so each right answer adds 4 correct letters and each pass
// over the base adds 4 words in base.
const std::vector<Entry> kFour = {
    {"one", "[1]", "eins"}, {"two", "[2]", "zwei"}, {"three", "[3]", "drei"}, {"four", "[4]", "vier"}};

class OverallStats : public ::testing::Test {
protected:
    // option: the line for "Overall orphography statistics", or empty to leave the key out.
    void StartWith(const std::string& option, const std::string& totals = "") {
        // With totals left empty no ovstats.ini is written, so the baseline is all zeros.
        if (!totals.empty()) f.WriteFile("ovstats.ini", "[Overall statistics]\r\n" + totals);
        f.StartQuietly(option);
    }
    void OpenFourWords() { f.OpenThroughDialog(f.WriteBase("four.qrv", kFour)); }
    int32_t Total(const char* key) {
        // The default of -999 keeps a missing file or key apart from a stored 0.
        return IniFile(f.Folder() / "ovstats.ini").ReadInteger("Overall statistics", key, -999);
    }
    void PressOkWithOption(bool on) {
        m().ovstatsmod.checked = on;
        m().Guarded([this] { m().ok_setbtnClick(); });
    }
    Tf_main& m() { return f.Main(); }
    TrainerFixture f;
};

// Totals after one tick are the baseline plus the session: 40 + 3 = 43 correct words and 10 + 4 =
// 14 words in base.
TEST_F(OverallStats, FileReadsBaselinePlusSessionWithinOneTick) {
    StartWith("Overall orphography statistics=1\r\n", "Correct words=40\r\nWords in base=10\r\n");
    EXPECT_EQ(m().Timer8.Interval(), 1000);
    OpenFourWords();
    f.Answer(u"eins");
    f.Answer(u"zwei");
    f.Answer(u"drei");
    f.clock.Advance(1000);
    EXPECT_EQ(Total("Correct words"), 43);
    EXPECT_EQ(Total("Words in base"), 14);
    EXPECT_EQ(Total("Incorrect words"), 0);
    EXPECT_TRUE(f.shell.boxes.empty());
}

TEST_F(OverallStats, AbsentOptionCountsAsOnAndWithoutABaseWritesTheBaseline) {
    // With no option line the option counts as on; the non-numeric Incorrect letters reads as 0,
    // and with no base open the first tick writes the baseline back.
    StartWith("", "Words in base=7\r\nIncorrect letters=oops\r\n");
    EXPECT_TRUE(m().ovstatsmod.checked);
    EXPECT_TRUE(m().Timer8.Enabled());
    f.clock.Advance(1000);
    EXPECT_EQ(Total("Words in base"), 7);
    EXPECT_EQ(Total("Incorrect letters"), 0);  // not a number: the baseline keeps its 0
}

TEST_F(OverallStats, SwitchingOffAndOnCountsEachAnswerGivenWhileOnOnce) {
    StartWith("Overall orphography statistics=1\r\n");
    OpenFourWords();
    f.Answer(u"eins");
    f.Answer(u"zwei");
    f.clock.Advance(1000);
    ASSERT_EQ(Total("Correct words"), 2);

    // Turning the option off stops Timer8, so nothing is written; turning it back on restarts
    // Timer8 at a 100 ms interval, and the answer given while off never reaches the file.
    PressOkWithOption(false);
    EXPECT_FALSE(m().Timer8.Enabled());
    f.Answer(u"drei");
    f.clock.Advance(5000);
    EXPECT_EQ(Total("Correct words"), 2);  // no writes while off; the file stays

    PressOkWithOption(true);
    EXPECT_EQ(m().Timer8.Interval(), 100);
    f.clock.Advance(100);
    EXPECT_EQ(Total("Correct words"), 2);  // the answer given while off is not kept
    f.Answer(u"vier");
    f.clock.Advance(100);
    EXPECT_EQ(Total("Correct words"), 3);
}

// Steps of a run, one letter each: o open the four-word base, r a right answer, w a wrong one ("eim" for
// "eins" and so on: one wrong letter), a show the Settings page (an apply), k OK with the option on, x OK
// with it off, R Reset, T Reset with text in the answer field, F Finish, C close the program, S start it
// again on the same folder, t one tick.
struct RunCase {
    const char* name;
    const char* steps;
    int32_t words, correct, incorrect, correctLetters, incorrectLetters;
};

class OverallTotals : public ::testing::Test {
protected:
    // A restart copies the previous folder's settings.ini and ovstats.ini into a new fixture; a
    // first start writes settings with automatic word changing, repeat input and training from the
    // end off and overall totals on.
    void Start() {
        auto next = std::make_unique<TrainerFixture>();
        if (f) {
            for (const char* file : {"settings.ini", "ovstats.ini"})
                if (std::filesystem::exists(f->Folder() / file)) next->WriteFile(file, f->ReadFile(file));
        } else {
            next->WriteSettings(
                "[QRV Configuration]\r\nLanguage=English\r\nRemembering opened base=0\r\n"
                "Automatic word changing=0\r\nRepeat input=0\r\nTraining from the end=0\r\n"
                "Blocking notifications=0\r\nOverall orphography statistics=1\r\n");
        }
        f = std::move(next);
        f->Start();
        base = f->WriteBase("four.qrv", kFour);
    }
    void Run(char step) {
        Tf_main& m = f->Main();
        // The translation is read before the step, so 'r' types it exactly and 'w' swaps its last
        // letter for "m"; "zwei" becomes "zwem", with 3 letters right and 1 wrong.
        const std::u16string expected = m.Lists.Translation(m.CurrentIndex);
        switch (step) {
            case 'o':
                m.BaseFileName = base.string();
                m.Guarded([&] { m.openbase(); });
                break;
            case 'r': f->Answer(expected); break;
            case 'w': f->Answer(expected.substr(0, expected.size() - 1) + u"m"); break;
            case 'a':
                m.Guarded([&] {
                    m.SetActivePage(1);
                    m.SetActivePage(0);
                });
                break;
            case 'k':
            case 'x':
                m.ovstatsmod.checked = step == 'k';
                m.Guarded([&] { m.ok_setbtnClick(); });
                break;
            // 'T' puts text into the answer field and then falls through to the same Reset as 'R'.
            case 'T': m.iword.SetText(u"typed"); [[fallthrough]];
            case 'R': m.Guarded([&] { m.resetbtnClick(); }); break;
            case 'F': m.Guarded([&] { m.fintrainClick(); }); break;
            case 'C': m.FormClose(); break;
            case 'S': Start(); break;
            case 't': f->clock.Advance(1000); break;
            default: FAIL() << "unknown step " << step;
        }
    }
    int32_t Total(const char* key) {
        return IniFile(f->Folder() / "ovstats.ini").ReadInteger("Overall statistics", key, -999);
    }
    std::unique_ptr<TrainerFixture> f;
    std::filesystem::path base;
};

TEST_F(OverallTotals, EachAnswerLetterAndPassIsCountedOnce) {
    // For example, "orrrtorrt" gives two passes of 4 words (8), 3 + 2 = 5 correct words and 5 × 4
    // = 20 correct letters; "orwFort" gives 4 + 3 + 4 = 11 correct letters and 1 wrong letter.
    const RunCase cases[] = {
        {"applies during a session", "orraaat", 4, 2, 0, 8, 0},
        {"OK during a session", "orrkkt", 4, 2, 0, 8, 0},
        {"a new session keeps the last one", "orrrtorrt", 8, 5, 0, 20, 0},
        {"a new session without a tick between", "orrrort", 8, 4, 0, 16, 0},
        {"reset reopening the base", "orrRrt", 8, 3, 0, 12, 0},
        {"reset with text in the field", "orrTrt", 8, 3, 0, 12, 0},
        {"finish, then another session", "orwFort", 8, 2, 1, 11, 1},
        {"a whole pass, then the same base again", "orrrrorrt", 8, 6, 0, 24, 0},
        {"a restart", "orrtCSorwt", 8, 3, 1, 15, 1},
        {"answers closing the program before a tick", "orrrCSt", 4, 3, 0, 12, 0},
        {"off and on: answers while off are not kept", "orrxrkrt", 4, 3, 0, 12, 0},
        {"off, a new session, on", "orrtxorkrt", 4, 3, 0, 12, 0},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        f.reset();
        Start();
        for (const char* step = c.steps; *step; ++step) Run(*step);
        EXPECT_EQ(Total("Words in base"), c.words);
        EXPECT_EQ(Total("Correct words"), c.correct);
        EXPECT_EQ(Total("Incorrect words"), c.incorrect);
        EXPECT_EQ(Total("Correct letters"), c.correctLetters);
        EXPECT_EQ(Total("Incorrect letters"), c.incorrectLetters);
        EXPECT_TRUE(f->shell.boxes.empty()) << f->BoxTexts();
    }
}

TEST_F(OverallStats, TotalsWrapLikeTheCountersInsteadOfOverflowing) {
    // One more correct word on top of 2147483647 wraps to INT32_MIN.
    StartWith("Overall orphography statistics=1\r\n", "Correct words=2147483647\r\n");
    OpenFourWords();
    f.Answer(u"eins");
    f.clock.Advance(1000);
    EXPECT_EQ(Total("Correct words"), INT32_MIN);
}

TEST_F(OverallStats, FailingWriteShowsOneBoxAndWaitsForTheNextApply) {
    StartWith("Overall orphography statistics=1\r\n");
    const auto file = f.Folder() / "ovstats.ini";
    // A directory at the file's path makes the first tick fail with one box and stops Timer8, so
    // no more boxes appear during the next minute.
    std::filesystem::create_directories(file);  // refuses every write, even root's
    f.clock.Advance(1000);
    ASSERT_EQ(f.shell.boxes.size(), 1u);
    EXPECT_EQ(f.shell.boxes[0].text, "Unable to write to " + file.string() + ": Is a directory");
    EXPECT_FALSE(m().Timer8.Enabled());
    f.clock.Advance(60000);
    EXPECT_EQ(f.shell.boxes.size(), 1u);

    // The apply restarts Timer8, and its next tick fails again, which gives the second box and
    // stops the timer again.
    m().Guarded([this] { m().SetActivePage(1); });  // showing the Settings tab applies the settings
    EXPECT_TRUE(m().Timer8.Enabled());
    f.clock.Advance(1000);
    EXPECT_EQ(f.shell.boxes.size(), 2u);
    EXPECT_FALSE(m().Timer8.Enabled());

    // Once the path is free and OK is pressed with the option on, the 100 ms tick writes the file
    // with no new box and the timer keeps running.
    std::filesystem::remove(file);
    PressOkWithOption(true);
    f.clock.Advance(100);
    EXPECT_EQ(f.shell.boxes.size(), 2u);
    EXPECT_TRUE(m().Timer8.Enabled());
    EXPECT_EQ(Total("Correct words"), 0);
}

}  // namespace
}  // namespace qrv::test
