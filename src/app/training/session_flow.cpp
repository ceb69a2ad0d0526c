/*
 * Drives one training pass over the base's entries. Timers refresh the shown entry, the counter,
 * the tally and the clock, and the buttons reveal a translation, restart, finish or copy.
 * CurrentIndex is the shared position: 0 means no session, and WordCountN()+1 means a forward pass
 * is done, while a backward pass counts BackIndex down to 0. Most handlers return at once in
 * TestMode. Finishing and restarting fold the session counters into the overall ones and send a
 * message to plug-ins.
 */
#include "app/main_form.h"
#include "i18n/text_ids.h"
#include "platform/text.h"
#include "app/stats/stats_form.h"
#include "training/notice_codes.h"
#include "u_plug_msg.h"

namespace qrv {

// The three "which entry" rules differ on purpose and must stay apart. Going forward all three are the
// position. Going backward, the checked entry is BackIndex; the shown one is the last entry while the
// position is 1; the one reported to plug-ins stays the last entry once the position reaches the count.
int Tf_main::CheckedEntryIndex() const {
    return backtrain.checked ? BackIndex : CurrentIndex;
}

int Tf_main::DisplayEntryIndex() const {
    if (!backtrain.checked) return CurrentIndex;
    // Example, backward with 20 entries: at position 1 this shows entry 20, later whatever
    // BackIndex holds.
    return CurrentIndex == 1 ? WordCountN() : BackIndex;
}

int Tf_main::ReportedEntryIndex() const {
    if (!backtrain.checked) return CurrentIndex;
    // Example, backward with 20 entries: at position 20 the report is entry 20 whatever BackIndex
    // holds.
    return CurrentIndex == WordCountN() ? WordCountN() : BackIndex;
}

bool Tf_main::PassDone() const {
    // Example: a forward pass of 20 entries is done at position 21; a backward one when BackIndex
    // reaches 0.
    return backtrain.checked ? BackIndex == 0 : CurrentIndex == WordCountN() + 1;
}

std::u16string Tf_main::CounterText() const {
    // Reads as №7: at position 7.
    return u"\u2116" + IntToText(CurrentIndex) + u":";
}

std::u16string Tf_main::ClockText() const {
    // Fields are not zero-padded: one hour, five minutes and nine seconds read 1:5:9.
    return IntToText(ClockHours) + u":" + IntToText(ClockMinutes) + u":" + IntToText(ClockSeconds);
}

std::u16string Tf_main::WordTallyText() const {
    // The sum is taken in int64_t, so it cannot overflow when both counts are large.
    const int64_t total = int64_t{Counters.CorrectWords} + Counters.IncorrectWords;
    return LanguageText(text::kRightTally) + u" " + IntToText(Counters.CorrectWords) + u"   " +
           LanguageText(text::kWrongTally) + u" " + IntToText(Counters.IncorrectWords) + u"   " +
           LanguageText(text::kTotalTally) + u" " + IntToText(total);
}

void Tf_main::iwordChange() {
    // Any edit of the answer hides a translation that was revealed.
    trword.text.clear();
}

void Tf_main::showbtnClick() {
    RevealedEntry = DisplayEntryIndex();
    trword.text = Lists.Translation(DisplayEntryIndex());
    // The translation hides again through Timer2Timer after the up-down's value in seconds; 3
    // gives 3000 ms.
    Timer2.Restart(hidetr_ud.UpDownPosition() * 1000);
}

void Tf_main::Timer2Timer() {
    if (TestMode) return;
    trword.text.clear();
}

void Tf_main::Timer3Timer() {
    if (TestMode) return;
    // At position 0 there is no session, so nothing is checked.
    if (CurrentIndex != 0 && auchword.checked) CheckAnswer();
}

void Tf_main::Timer4Timer() {
    if (TestMode) return;
    lbl_counter.text = CounterText();
    if (showtrs.checked) {
        if (CurrentIndex == 0) {
            trscr.text.clear();
        } else {
            word.text = Lists.Word(DisplayEntryIndex());
            trscr.text = Lists.Transcription(DisplayEntryIndex());
        }
    }
    // The copy button for the translation is usable only while a translation is shown.
    copytobuf_t.enabled = !trword.text.empty();
}

void Tf_main::Timer6Timer() {
    if (TestMode) return;
    statbar.panels[0] = WordTallyText();
}

void Tf_main::Timer7Timer() {
    // The clock advances only while a base is chosen but is repainted on each tick; 59 seconds
    // carry into the next minute, 59 minutes into the next hour.
    if (!BaseFileName.empty()) {
        if (++ClockSeconds == 60) {
            ClockSeconds = 0;
            if (++ClockMinutes == 60) {
                ClockMinutes = 0;
                ++ClockHours;
            }
        }
    }
    timer.text = ClockText();
}

void Tf_main::ArmAutoChange() {
    Timer3.SetEnabled(true);
    Timer3.Restart(chafter_ud.UpDownPosition() * 1000);
}

void Tf_main::DisarmAutoChange() {
    Timer3.SetEnabled(false);
    Timer3.SetInterval(0);
}

void Tf_main::RestartTrainingClock() {
    Timer7.SetEnabled(false);
    env_.shell.Wait(200);
    timer.text = u"0:0:0";
    Timer7.SetEnabled(true);
    ClockHours = ClockMinutes = ClockSeconds = 0;
}

void Tf_main::resetbtnClick() {
    // Without a running session there is nothing to reset.
    if (TestMode || CurrentIndex == 0) return;
    word.text.clear();
    trscr.text.clear();
    trword.text.clear();
    CurrentIndex = 1;
    LastCheck = {};
    RevealedEntry = 0;
    // The pass starts again from its first position, whichever way it runs.
    if (backtrain.checked) BackIndex = WordCountN();
    RestartTrainingClock();
    SwitchControls();
    SendPlugMsg(PM_TRAINING_RESET);
    // Auto change is armed again only with a base chosen and the option checked.
    if (!BaseFileName.empty()) {
        if (auchword.checked)
            ArmAutoChange();
        else
            DisarmAutoChange();
    }
    ClearLetterCells();
    FoldSessionIntoOverall();
    Counters = {};
    // Reopening the base starts the new pass itself; otherwise the pass starts here.
    if (!iword.text.empty()) CountOverallPass();
    if (iword.text.empty()) {
        openbase();
        servbar.text.clear();
        CheckAnswer();
    }
    iword.enabled = true;
    iword.SetText(u"");
    servbar.text.clear();
}

void Tf_main::fintrainClick() {
    if (TestMode) return;
    BaseFileName.clear();
    word.text.clear();
    iword.SetText(u"");
    trscr.text.clear();
    trword.text.clear();
    servbar.text.clear();
    // Position 0 ends the session: Timer3Timer then checks nothing and Timer4Timer only clears the
    // transcription.
    CurrentIndex = 0;
    FoldSessionIntoOverall();
    Counters = {};
    DisarmAutoChange();
    SwitchControls();
    Timer7.SetEnabled(false);
    timer.text = u"0:0:0";
    ClearLetterCells();
    // While remembering is on, the old base name stays in view.
    if (!remopbase.checked) basename.text = LanguageText(text::kNoBaseChosen);
    SwitchControls();
    SendPlugMsg(PM_TRAINING_STOPPED);
}

void Tf_main::EndOfBase() {
    if (TestMode) return;
    // Nothing happens until PassDone holds in the current direction.
    if (!PassDone()) return;
    ShowNotice(text::kEndOfBase, notice::kBlue);
    Timer7.SetEnabled(false);
    SendPlugMsg(PM_BASE_DONE);
    iword.SetText(u"");
    CurrentIndex = 0;
    // The statistics window is refilled with the finished pass.
    if (f_stats) f_stats->ShowRefilled();
}

void Tf_main::copytobuf_wClick() {
    env_.shell.ClearClipboard();
    env_.shell.SetClipboardText(ToStore(word.text));
}

void Tf_main::copytobuf_tClick() {
    env_.shell.ClearClipboard();
    env_.shell.SetClipboardText(ToStore(trword.text));
}

// The clock goes on only for a session that has started and is not finished, even if a plug-in held it.
void Tf_main::ReturnFromStatistics() {
    Timer7.SetEnabled(CurrentIndex != 0 && CurrentIndex != WordCountN());
    f_main.visible = true;
    // A notice meant to last is shown again on return from the statistics window.
    if (LastingNotice) ShowLastingNotice(*LastingNotice);
}

}  // namespace qrv
