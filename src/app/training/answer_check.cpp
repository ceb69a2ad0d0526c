#include "app/main_form.h"
#include "i18n/pack_texts.h"
#include "i18n/text_ids.h"
#include "platform/text.h"
#include "training/answer_rules.h"
#include "training/letter_compare.h"
#include "training/notice_codes.h"
#include "training/spoken_verdict.h"
#include "u_module_msg.h"
#include "u_plug_msg.h"

namespace qrv {

namespace {

Rgb CellFontColour(LetterColour verdict) {
    switch (verdict) {
        case LetterColour::Green: return colour::Green;
        case LetterColour::Red: return colour::Red;
        default: return colour::Blue;  // a letter past the translation, or no letter at all
    }
}

AnswerCheck::Verdict CheckVerdict(AnswerVerdict verdict) {
    switch (verdict) {
        case AnswerVerdict::Exact: return AnswerCheck::Verdict::Exact;
        case AnswerVerdict::ByRules: return AnswerCheck::Verdict::ByRules;
        default: return AnswerCheck::Verdict::Wrong;
    }
}

}  // namespace

void Tf_main::okbtnClick() {
    if (TestMode) return;
    if (CurrentIndex != 0) CheckAnswer();
}

void Tf_main::iwordKeyDown(int key) {
    if (key != kKeyEnter) return;
    if (TestMode) {
        Plugins.SendModuleMessage(PM_ANSWER_ENTERED);
        return;
    }
    if (CurrentIndex == 0) return;
    env_.shell.ClearClipboard();
    CheckAnswer();
}

bool Tf_main::iwordKeyPress(char16_t ch) {
    if (ch < u'0' || ch > u'9') return true;
    TrySetFocus(iword);
    return false;
}

void Tf_main::CheckAnswer() {
    if (TestMode) return;  // the test module hears of the answer instead
    const int entry = CheckedEntryIndex();
    const std::u16string answer = iword.text;
    const std::u16string translation = Lists.Translation(entry);
    ClearLetterCells();
    if (answer.empty() && !translation.empty()) {
        ShowNotice(text::kTypeTheAnswerFirst, notice::kBlue);
        AnnounceVerdict(LanguageText(text::kTypeTheAnswerFirst));
        iword.SetText(u"");
    }
    if (!answer.empty() && translation.empty()) {
        ShowNotice(text::kNoTranslation, notice::kBlue);
        AnnounceVerdict(LanguageText(text::kNoTranslation));
        iword.SetText(u"");
    }
    if (!iword.text.empty() && !translation.empty()) {
        if (entry >= 1 && entry <= BaseLists::kSlots) AnswerList[entry] = ToStore(answer);
        const AnswerJudgement judgement = JudgeAnswer(ChosenAnswerRules(), answer, translation);
        LastCheck = {entry, CheckVerdict(judgement.verdict), RevealedEntry == entry};
        if (judgement.verdict != AnswerVerdict::Wrong) {
            CountRightAnswer(judgement, translation);
            Advance();
        } else {
            CountWrongAnswer(judgement.letters);
            if (reinput.checked) {
                iword.SetText(u"");
                --Counters.IncorrectWords;
            } else {
                Advance();
            }
        }
    }
    EndOfBase();
}

AnswerRules Tf_main::ChosenAnswerRules() const {
    return {igncase.checked, ignaccents.checked, ignblanks.checked, alternatives.checked};
}

// An answer the rules accepted counts the letters of the form it was taken for, and its notice shows the
// translation as the base writes it.
void Tf_main::CountRightAnswer(const AnswerJudgement& judgement, const std::u16string& translation) {
    ++Counters.CorrectWords;
    Counters.CorrectLetters += LetterCount(judgement.form);
    if (blocknotif.checked) {
        AnnounceVerdict({});
        return;
    }
    if (judgement.verdict == AnswerVerdict::Exact)
        ShowNotice(text::kRightAnswer, notice::kGreen);
    else
        ShowNoticeText(WithText(LanguageText(text::kRightAsWritten), translation), notice::kGreen);
    AnnounceVerdict(servbar.text);
}

void Tf_main::CountWrongAnswer(const LetterVerdict& verdict) {
    ++Counters.IncorrectWords;
    if (!blocknotif.checked) ShowNotice(text::kWrongAnswer, notice::kRed);
    for (int i = 0; i < kLetterCells; ++i) {
        const LetterCell& cell = verdict.cells[i];
        Control& panel = Panel(i + 1);
        panel.text = FromStore(cell.typed);
        panel.font.colour = CellFontColour(cell.colour);
        // Marked by shape as well as colour, so that the verdict survives without colour: a wrong letter
        // underlined, an extra one struck out.
        panel.font.underline = cell.colour == LetterColour::Red;
        panel.font.strikeOut = cell.colour == LetterColour::Blue;
        cellVerdicts_[i] = cell.colour;
    }
    Counters.CorrectLetters += verdict.correct;
    Counters.IncorrectLetters += verdict.incorrect;
    if (readerListening_) SpeakWrongAnswer(verdict);
}

void Tf_main::SpeakWrongAnswer(const LetterVerdict& verdict) {
    NameLetterCells();
    const std::u16string letters = WrongLettersText(verdict, spokenLetters_);
    std::u16string spokenVerdict = blocknotif.checked ? std::u16string() : LanguageText(text::kWrongAnswer);
    if (!spokenVerdict.empty() && !letters.empty()) spokenVerdict += u' ';
    AnnounceVerdict(spokenVerdict + letters);
}

void Tf_main::NameLetterCells() {
    for (int i = 0; i < kLetterCells; ++i) {
        Control& panel = Panel(i + 1);
        cellNamer_.Name(panel.accessibleName, i + 1, cellVerdicts_[i], panel.text);
    }
}

void Tf_main::SetScreenReaderListening(bool listening) {
    readerListening_ = listening;
    if (listening) NameLetterCells();
}

// The verdict goes to the answer field, which keeps the focus: a screen reader speaks the new
// description of the focused field, every time, even when it repeats the last one.
void Tf_main::AnnounceVerdict(std::u16string text) {
    if (!readerListening_) return;
    iword.accessibleDescription = std::move(text);
    ++iword.announcements;
}

void Tf_main::Advance() {
    if (PassDone()) return;
    // Emptying the answer field closes every advance, even when telling the plug-ins fails.
    struct EmptyAnswerOnExit {
        Control& field;
        ~EmptyAnswerOnExit() { field.SetText(u""); }
    } emptyAnswer{iword};
    if (!backtrain.checked) {
        word.text = Lists.Word(CurrentIndex + 1);
        SendTrInfotoPlug();
        ++CurrentIndex;
        SendPlugMsg(PM_ANSWER_CHECKED);
    } else {
        word.text = Lists.Word(BackIndex - 1);
        ++CurrentIndex;
        SendTrInfotoPlug();
        --BackIndex;
        SendPlugMsg(PM_ANSWER_CHECKED);
    }
}

}  // namespace qrv
