#include "kit/pass_follower.h"

#include <utility>

#include "kit/bstr.h"
#include "kit/trained_base.h"
#include "platform/text.h"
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
    const bool restarted = std::exchange(restarted_, false);
    if (last_->position != 1 || !AllZero(last_->figures) || info.Active != 1) return;
    if (!restarted) StartPass();
}

void PassFollower::OnMessage(int32_t code) {
    switch (code) {
        case PM_TRAINING_RESET:
            // The pass starts again at once; the base is read again only when no answer was being typed.
            if (!last_) break;
            StartPass();
            restarted_ = true;
            break;
        case PM_ANSWER_CHECKED: Answered(); break;
        case PM_BASE_DONE: Ended(PassEnd::Done); break;
        case PM_TRAINING_STOPPED: Ended(PassEnd::Finished); break;
        default: break;
    }
}

void PassFollower::StartPass() {
    inPass_ = true;
    answers_ = 0;
    counted_ = {};
    if (onPassStarted) onPassStarted(last_->basePath);
}

// A right answer adds the translation's letters and nothing wrong; anything beyond that since the last
// answer came from wrong answers that "Repeat input" kept to itself.
void PassFollower::Answered() {
    if (!inPass_ || !last_) return;
    const EntryState& state = *last_;
    AnsweredEntry entry = AnsweredInstead(state).value_or(AnsweredEntry{
        state.basePath, state.word, state.translation, state.answer, state.entryIndex, state.right, false});
    const SessionFigures& now = state.figures;
    const int64_t letters = int64_t(now.correctLetters) - counted_.correctLetters;
    entry.wrongBefore =
        entry.right && (now.incorrectLetters != counted_.incorrectLetters || letters > LetterCount(entry.translation));
    counted_ = now;
    ++answers_;
    if (onAnswered) onAnswered(entry);
}

// Going backward the position runs one ahead of the answers, and the entry answered is the count + 2 - the
// position; but when the position reaches the count (the second entry is answered), the trainer's entry state
// names the last entry, with that entry's stored answer and verdict. The entry answered is then read from the
// base, its verdict told by the counters, its answer unknown.
std::optional<AnsweredEntry> PassFollower::AnsweredInstead(const EntryState& reported) const {
    const bool backward = reported.position == answers_ + 2;
    const int32_t answered = reported.entryCount + 2 - reported.position;
    if (!backward || answered == reported.entryIndex || answered < 1) return std::nullopt;
    const TrainedBase base(ToStore(reported.basePath));
    const bool right = reported.figures.correctWords > counted_.correctWords;
    return AnsweredEntry{
        reported.basePath, base.Word(answered), base.Translation(answered), {}, answered, right, false};
}

void PassFollower::Ended(PassEnd end) {
    if (!inPass_ || !last_) return;
    inPass_ = false;
    if (onPassEnded) onPassEnded({last_->basePath, last_->entryCount, last_->figures, last_->clock, answers_, end});
}

}  // namespace qrv::kit
