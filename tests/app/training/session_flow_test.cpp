/*
 * Drives a training session on a small base through the main window's handlers and a manual clock.
 * StartWith opens the base through the dialog with a hiding time of 10, then clears the messages
 * so each test sees only what its own clicks, answers and clock advances cause. Timers fire only
 * when f.clock is advanced, so a check made right after a handler sees the state from before the
 * next tick.
 */
#include <gtest/gtest.h>

#include "support/trainer_fixture.h"
#include "u_plug_msg.h"

namespace qrv::test {
namespace {

const std::vector<Entry> kThree = {{"one", "[wʌn]", "eins"}, {"two", "[tuː]", "zwei"}, {"three", "[θriː]", "drei"}};

class SessionFlow : public ::testing::Test {
protected:
    // The caller's settings lines go before the hiding time in one string, so each must end in
    // CRLF.
    void StartWith(const std::string& settings = "", const std::vector<Entry>& entries = kThree) {
        f.StartQuietly(settings + "Hiding translation time=10\r\n");
        base = f.WriteBase("three.qrv", entries);
        f.OpenThroughDialog(base);
        f.messages.clear();
    }
    Tf_main& m() { return f.Main(); }
    TrainerFixture f;
    std::filesystem::path base;
};

TEST_F(SessionFlow, ShownTranslationHidesAfterTheHidingTimeOrWhenTyping) {
    StartWith();
    m().showbtnClick();
    EXPECT_EQ(m().trword.text, u"eins");
    // A hiding time of 10 means 10000 ms: at 9999 the translation still shows, and one more
    // millisecond hides it.
    f.clock.Advance(9999);
    EXPECT_EQ(m().trword.text, u"eins");
    f.clock.Advance(1);
    EXPECT_TRUE(m().trword.text.empty());

    m().showbtnClick();
    // Typing in the answer field hides a shown translation at once, without waiting for the timer.
    m().iword.SetText(u"e");
    EXPECT_TRUE(m().trword.text.empty());
}

TEST_F(SessionFlow, AutomaticWordChangingChecksWhateverTheFieldHolds) {
    StartWith("Automatic word changing=1\r\nChanging interval=5\r\n");
    EXPECT_FALSE(m().Timer3.Enabled());  // the base button disarms it
    m().resetbtnClick();
    // Changing interval=5 gives 5 × 1000 = 5000 ms.
    EXPECT_EQ(m().Timer3.Interval(), 5000);
    f.clock.Advance(5000);
    EXPECT_EQ(m().servbar.text, EnglishText(69));  // empty answer: the word stays
    EXPECT_EQ(m().CurrentIndex, 1);
    // The field is read when the timer fires, not when the text is set, so this answer counts on
    // the next 5000 ms tick.
    m().iword.SetText(u"eins");
    f.clock.Advance(5000);
    EXPECT_EQ(m().CurrentIndex, 2);
    EXPECT_EQ(m().Counters.CorrectWords, 1);
}

TEST_F(SessionFlow, ClockCountsWithoutLeadingZeros) {
    StartWith();
    // Advances add up: 59 s shows 0:0:59, one more second makes 60 s and shows 0:1:0, and 3540
    // more make 3600 s, shown as 1:0:0.
    const std::pair<int, std::u16string> ticks[] = {{59, u"0:0:59"}, {1, u"0:1:0"}, {3540, u"1:0:0"}};
    for (const auto& [seconds, shown] : ticks) {
        f.clock.Advance(seconds * 1000);
        EXPECT_EQ(m().timer.text, shown);
    }
}

TEST_F(SessionFlow, RefreshFollowsThePositionWithinAHundredMilliseconds) {
    StartWith();
    // The counter label and the transcription change only on the refresh tick, so each check first
    // advances 100 ms.
    f.clock.Advance(100);
    EXPECT_EQ(m().lbl_counter.text, u"№1:");
    f.Answer(u"eins");
    f.clock.Advance(100);
    EXPECT_EQ(m().trscr.text, u"[tuː]");
    EXPECT_EQ(m().lbl_counter.text, u"№2:");
}

TEST_F(SessionFlow, TranscriptionStaysWhenItsDisplayIsOff) {
    StartWith("Showing transcription=0\r\n");
    f.Answer(u"eins");
    f.clock.Advance(1000);
    EXPECT_EQ(m().trscr.text, u"[wʌn]");
    EXPECT_EQ(m().word.text, u"two");
}

TEST_F(SessionFlow, CounterCountsPositionsInTheBackwardPass) {
    // The backward pass starts at "three"; answering it moves to position 2, the entry "two".
    StartWith("Training from the end=1\r\n");
    f.Answer(u"drei");
    f.clock.Advance(100);
    EXPECT_EQ(m().lbl_counter.text, u"№2:");
    EXPECT_EQ(m().word.text, u"two");
}

TEST_F(SessionFlow, WordTallyInTheStatusBar) {
    StartWith();
    f.Answer(u"eins");
    f.Answer(u"zwei");
    f.Answer(u"x");
    // The tally is refreshed by its timer handler, called here directly instead of waiting for a
    // tick.
    m().Timer6Timer();
    EXPECT_EQ(m().statbar.panels[0], EnglishText(78) + u" 2   " + EnglishText(79) + u" 1   " + EnglishText(80) + u" 3");
}

TEST_F(SessionFlow, ResetStartsThePassAgainFromTheFile) {
    StartWith("Automatic word changing=1\r\nChanging interval=5\r\n");
    f.Answer(u"eins");
    f.Answer(u"x");
    f.clock.Advance(7000);
    f.messages.clear();
    m().resetbtnClick();
    // Reset asks the shell to wait once, for 200 ms, before the base is read again.
    EXPECT_EQ(f.shell.waits, std::vector<int>{200});
    EXPECT_EQ(m().CurrentIndex, 1);
    EXPECT_EQ(m().word.text, u"one");
    EXPECT_EQ(m().Counters.CorrectWords + m().Counters.IncorrectWords, 0);
    EXPECT_EQ(m().timer.text, u"0:0:0");
    EXPECT_EQ(m().Timer3.Interval(), 5000);
    EXPECT_TRUE(m().servbar.text.empty());
    EXPECT_EQ(m().ProgramNotice.text, EnglishText(69));
    // Only the reset message is posted, since the messages were cleared after the earlier answers
    // and ticks.
    EXPECT_EQ(f.messages, std::vector<int32_t>{PM_TRAINING_RESET});
}

TEST_F(SessionFlow, ResetRestartsTheClockOfATwoEntryBaseToo) {
    StartWith("", {{"one", "[1]", "eins"}, {"two", "[2]", "zwei"}});
    f.clock.Advance(5000);
    m().resetbtnClick();
    EXPECT_EQ(m().timer.text, u"0:0:0");
    EXPECT_EQ(m().ClockSeconds, 0);
}

TEST_F(SessionFlow, ResetWithTextInTheFieldKeepsTheBackwardPassConsistent) {
    StartWith("Training from the end=1\r\n");
    f.Answer(u"drei");
    m().iword.SetText(u"typed");
    m().resetbtnClick();
    // After a reset in the backward pass, position 1 is the last entry "three", even with text
    // left in the field.
    EXPECT_EQ(m().CurrentIndex, 1);
    f.clock.Advance(100);
    EXPECT_EQ(m().word.text, u"three");
    f.Answer(u"drei");  // the word shown is the word checked
    EXPECT_EQ(m().Counters.CorrectWords, 1);
}

TEST_F(SessionFlow, FinishClosesTheBase) {
    StartWith();
    f.Answer(u"eins");
    m().fintrainClick();
    EXPECT_TRUE(m().BaseFileName.empty());
    EXPECT_EQ(m().CurrentIndex, 0);
    EXPECT_FALSE(m().iword.enabled);
    EXPECT_FALSE(m().Timer7.Enabled());
    EXPECT_EQ(m().timer.text, u"0:0:0");
    EXPECT_EQ(m().basename.text, EnglishText(32));
    EXPECT_FALSE(f.Stats().f_stats.visible);
    // The stop message follows the check message of the answer given before finishing.
    EXPECT_EQ(f.messages, (std::vector<int32_t>{PM_ANSWER_CHECKED, PM_TRAINING_STOPPED}));
}

TEST_F(SessionFlow, FinishKeepsTheRememberedPathOnShow) {
    StartWith("Remembering opened base=1\r\n");
    m().fintrainClick();
    // With remembering on, the label keeps the base path instead of text 32.
    EXPECT_EQ(m().basename.text, base.u16string());
}

TEST_F(SessionFlow, CopyMenusPutTheTextOnTheClipboard) {
    StartWith();
    m().copytobuf_wClick();
    EXPECT_EQ(f.shell.clipboard, "one");
    f.clock.Advance(100);
    // The copy-translation item is enabled only once the translation shows and a refresh tick has
    // passed.
    EXPECT_FALSE(m().copytobuf_t.enabled);
    m().showbtnClick();
    f.clock.Advance(100);
    EXPECT_TRUE(m().copytobuf_t.enabled);
    m().copytobuf_tClick();
    EXPECT_EQ(f.shell.clipboard, "eins");
}

}  // namespace
}  // namespace qrv::test
