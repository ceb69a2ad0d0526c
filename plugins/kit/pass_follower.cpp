#include "kit/pass_follower.h"

#include "kit/bstr.h"
#include "training/letter_compare.h"
#include "u_plug_msg.h"

namespace qrv::kit {

namespace {

bool AllZero(const SessionFigures& figures) {
    return figures.correctWords == 0 && figures.incorrectWords == 0 && figures.correctLetters == 0 &&
           figures.incorrectLetters == 0;
}

}  // namespace

PassFollower::EntryState PassFollower::Copy(const TTrInfo& info) {
    EntryState state;
    state.basePath = FromBstr(info.BasePath);
    state.word = FromBstr(info.Word);
    state.translation = FromBstr(info.Translation);
    state.answer = FromBstr(info.Answer);
    state.clock = FromBstr(info.Clock);
    state.position = info.Position;
    state.entryCount = info.EntryCount;
    state.entryIndex = info.EntryIndex;
    state.right = info.AnswerRight == 1;
    state.figures = {info.CorrectWords, info.IncorrectWords, info.CorrectLetters, info.IncorrectLetters};
    return state;
}

void PassFollower::OnTrInfo(const TTrInfo& info) {
    last_ = Copy(info);
    if (last_->position != 1 || !AllZero(last_->figures) || info.Active != 1) return;
    inPass_ = true;
    answers_ = 0;
    counted_ = {};
    if (onPassStarted) onPassStarted(last_->basePath);
}

void PassFollower::OnMessage(int32_t code) {
    switch (code) {
        case PM_ANSWER_CHECKED: Answered(); break;
        case PM_BASE_DONE: Ended(PassEnd::Done); break;
        case PM_TRAINING_STOPPED: Ended(PassEnd::Finished); break;
        default: break;
    }
}

// A right answer adds the translation's letters and nothing wrong; anything beyond that since the last
// answer came from wrong answers that "Repeat input" kept to itself.
void PassFollower::Answered() {
    if (!inPass_ || !last_) return;
    const EntryState& entry = *last_;
    const SessionFigures& now = entry.figures;
    const int64_t letters = int64_t(now.correctLetters) - counted_.correctLetters;
    const bool wrongBefore =
        entry.right && (now.incorrectLetters != counted_.incorrectLetters || letters > LetterCount(entry.translation));
    counted_ = now;
    ++answers_;
    if (onAnswered)
        onAnswered(
            {entry.basePath, entry.word, entry.translation, entry.answer, entry.entryIndex, entry.right, wrongBefore});
}

void PassFollower::Ended(PassEnd end) {
    if (!inPass_ || !last_) return;
    inPass_ = false;
    if (onPassEnded) onPassEnded({last_->basePath, last_->entryCount, last_->figures, last_->clock, answers_, end});
}

}  // namespace qrv::kit
