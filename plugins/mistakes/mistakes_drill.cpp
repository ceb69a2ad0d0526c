/*
 * Wires a pass follower's three events to one list of mistakes. The start of a pass empties the
 * list, and each entry answered wrongly is added once, keyed by its entry number. At the end of
 * the pass the list goes to KeepMistakes, and its result goes to onKept.
 */
#include "mistakes/mistakes_drill.h"

#include <algorithm>

#include "kit/text_conversion.h"

namespace qrv::mistakes {

MistakesDrill::MistakesDrill(std::function<MistakesOptions()> options,
                             std::function<kit::CompanionFiles&()> companions)
    : options_(std::move(options)), companions_(std::move(companions)) {
    follower_.onPassStarted = [this](const std::u16string&) { mistakes_.clear(); };
    follower_.onAnswered = [this](const kit::AnsweredEntry& entry) { Answered(entry); };
    follower_.onPassEnded = [this](const kit::PassSummary& pass) { Ended(pass); };
}

void MistakesDrill::Answered(const kit::AnsweredEntry& entry) {
    if (!entry.WrongAtLeastOnce()) return;
    // Duplicates are found by entry number alone, so an entry answered wrongly twice keeps the
    // place of its first wrong answer.
    const bool listed = std::any_of(mistakes_.begin(), mistakes_.end(),
                                    [&](const Mistake& mistake) { return mistake.entryIndex == entry.entryIndex; });
    if (!listed) mistakes_.push_back({entry.entryIndex, entry.word, entry.translation});
}

void MistakesDrill::Ended(const kit::PassSummary& pass) {
    std::vector<Mistake> mistakes = std::move(mistakes_);
    // A moved-from vector is only valid, not surely empty: clearing it leaves nothing for the next
    // pass.
    mistakes_.clear();
    if (pass.answers == 0) return;
    // A pass that ends as Finished is kept only when onEarlyFinish is set at this moment; every
    // other end goes on to be kept.
    if (pass.end == kit::PassEnd::Finished && !options_().onEarlyFinish) return;
    const Kept kept = KeepMistakes(std::filesystem::path(kit::Utf8(pass.basePath)), mistakes, companions_());
    if (onKept) onKept(kept);
}

}  // namespace qrv::mistakes
