/*
 * Builds the records that plug-ins receive from the main window's training state and option boxes,
 * and hands codes, state and options on through Plugins. BuildTrInfo reads the entry being
 * reported, its stored answer and the session counters.
 */
#include "app/main_form.h"
#include "platform/text.h"

namespace qrv {

void Tf_main::SendPlugMsg(int32_t code) {
    Plugins.SendMessage(code);
}

TrInfo Tf_main::BuildTrInfo() const {
    const int n = WordCountN();
    const int entry = ReportedEntryIndex();
    TrInfo info;
    info.baseName = FromStore(FileNamePart(BaseFileName));
    info.basePath = FromStore(BaseFileName);
    info.word = Lists.Word(entry);
    info.translation = Lists.Translation(entry);
    // AnswerList is read only for entries 1 to kSlots; any other entry leaves info.answer as
    // TrInfo constructs it, and that value is what gets judged next.
    if (entry >= 1 && entry <= BaseLists::kSlots) info.answer = FromStore(AnswerList[entry]);
    info.answerRight = JudgeAnswer(ChosenAnswerRules(), info.answer, info.translation).verdict != AnswerVerdict::Wrong;
    info.clock = timer.text;
    info.position = CurrentIndex;
    // Position 0 means no pass is running, so active is false then.
    info.active = CurrentIndex != 0;
    info.entryIndex = entry;
    info.entryCount = n;
    info.correctWords = Counters.CorrectWords;
    info.incorrectWords = Counters.IncorrectWords;
    info.correctLetters = Counters.CorrectLetters;
    info.incorrectLetters = Counters.IncorrectLetters;
    return info;
}

void Tf_main::SendTrInfotoPlug() {
    Plugins.SendTrInfo(BuildTrInfo());
}

void Tf_main::SendTrOptionstoPlug() {
    Plugins.SendTrOptions(GetTrOptions());
}

AnswerCheck Tf_main::LastAnswerCheck() {
    return LastCheck;
}

TrOptions Tf_main::GetTrOptions() {
    TrOptions options;
    // This is inverted: a disabled show button is what a plug-in sees as showLocked, just as
    // SetTrOptions disables the button when it is locked.
    options.showLocked = !showbtn.enabled;
    options.rememberBase = remopbase.checked;
    options.blockNotices = blocknotif.checked;
    options.statistics = !statorph.checked;
    return options;
}

}  // namespace qrv
