/*
 * Checks the overall statistics file ovstats.ini, which the program rewrites on Timer8 ticks with
 * the totals read at start plus this run's counts. The fixture can seed the file, start with or
 * without the option, open a four-word base and press OK with the option set; Total reads one key
 * back. The tests cover adding to the baseline, a missing option, switching off and on, 32-bit
 * wrap-around and a failing write.
 */
#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "support/trainer_fixture.h"

namespace qrv::test {
namespace {

const std::vector<Entry> kFour = {
    {"one", "[1]", "eins"}, {"two", "[2]", "zwei"}, {"three", "[3]", "drei"}, {"four", "[4]", "vier"}};

class OverallStats : public ::testing::Test {
protected:
    // option: the line for "Overall orphography statistics", or empty to leave the key out.
    void StartWith(const std::string& option, const std::string& totals = "") {
        // Without totals no file is seeded, so the baseline is all zeros.
        if (!totals.empty()) f.WriteFile("ovstats.ini", "[Overall statistics]\r\n" + totals);
        f.StartQuietly(option);
    }
    void OpenFourWords() { f.OpenThroughDialog(f.WriteBase("four.qrv", kFour)); }
    int32_t Total(const char* key) {
        // -999 tells a missing key apart from a written 0.
        return IniFile(f.Folder() / "ovstats.ini").ReadInteger("Overall statistics", key, -999);
    }
    void PressOkWithOption(bool on) {
        // The checkbox is set before OK, which applies what the page shows.
        m().ovstatsmod.checked = on;
        m().Guarded([this] { m().ok_setbtnClick(); });
    }
    Tf_main& m() { return f.Main(); }
    TrainerFixture f;
};

TEST_F(OverallStats, FileReadsBaselinePlusSessionWithinOneTick) {
    // Worked numbers: 40 plus 3 correct answers gives 43, and 10 plus the four words of the base
    // gives 14, all written by the first tick at 1000 ms.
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
    // With no option line the option reads as on, and "oops" is not a number.
    StartWith("", "Words in base=7\r\nIncorrect letters=oops\r\n");
    EXPECT_TRUE(m().ovstatsmod.checked);
    EXPECT_TRUE(m().Timer8.Enabled());
    f.clock.Advance(1000);
    EXPECT_EQ(Total("Words in base"), 7);
    EXPECT_EQ(Total("Incorrect letters"), 0);  // not a number: the baseline keeps its 0
}

TEST_F(OverallStats, SwitchingOffAndOnRereadsWhatThisRunWrote) {
    StartWith("Overall orphography statistics=1\r\n");
    OpenFourWords();
    f.Answer(u"eins");
    f.Answer(u"zwei");
    f.clock.Advance(1000);
    ASSERT_EQ(Total("Correct words"), 2);

    PressOkWithOption(false);
    EXPECT_FALSE(m().Timer8.Enabled());
    f.Answer(u"drei");
    f.clock.Advance(5000);
    EXPECT_EQ(Total("Correct words"), 2);  // no writes while off; the file stays

    PressOkWithOption(true);
    // Switched back on, the first write comes after 100 ms instead of a full second.
    EXPECT_EQ(m().Timer8.Interval(), 100);
    f.clock.Advance(100);
    EXPECT_EQ(Total("Correct words"), 2 + 3);  // the re-read totals already hold this session's first two
}

TEST_F(OverallStats, TotalsWrapLikeTheCountersInsteadOfOverflowing) {
    // 2147483647 + 1 wraps to -2147483648, which is INT32_MIN.
    StartWith("Overall orphography statistics=1\r\n", "Correct words=2147483647\r\n");
    OpenFourWords();
    f.Answer(u"eins");
    f.clock.Advance(1000);
    EXPECT_EQ(Total("Correct words"), INT32_MIN);
}

TEST_F(OverallStats, FailingWriteShowsOneBoxAndWaitsForTheNextApply) {
    StartWith("Overall orphography statistics=1\r\n");
    const auto file = f.Folder() / "ovstats.ini";
    std::filesystem::create_directories(file);  // refuses every write, even root's
    f.clock.Advance(1000);
    // The first failing tick shows one box and stops the timer, so a further minute adds none.
    ASSERT_EQ(f.shell.boxes.size(), 1u);
    EXPECT_EQ(f.shell.boxes[0].text, "Unable to write to " + file.string());
    EXPECT_FALSE(m().Timer8.Enabled());
    f.clock.Advance(60000);
    EXPECT_EQ(f.shell.boxes.size(), 1u);

    m().Guarded([this] { m().SetActivePage(1); });  // showing the Settings tab applies the settings
    EXPECT_TRUE(m().Timer8.Enabled());
    f.clock.Advance(1000);
    // The applied settings restart the timer; the next tick fails again, shows a second box and
    // stops the timer again.
    EXPECT_EQ(f.shell.boxes.size(), 2u);
    EXPECT_FALSE(m().Timer8.Enabled());

    // With the folder gone the write succeeds: no new box, the timer keeps running, and the file
    // holds 0 since nothing was answered.
    std::filesystem::remove(file);
    PressOkWithOption(true);
    f.clock.Advance(100);
    EXPECT_EQ(f.shell.boxes.size(), 2u);
    EXPECT_TRUE(m().Timer8.Enabled());
    EXPECT_EQ(Total("Correct words"), 0);
}

}  // namespace
}  // namespace qrv::test
