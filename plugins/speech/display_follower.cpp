/*
 * Follow which entry the trainer shows, from its TTrInfo reports and plug-in messages. OnTrInfo
 * either starts a pass or stores the position as an AnswerReport, keeping a copy of the base read
 * through the reader; OnMessage then turns a checked answer into the next entry via
 * EntryShownAfter, a reset into the pass's first entry, and a finished or stopped training into an
 * empty entry. A copy whose entry at the reported index differs from the shown word is dropped, so
 * entries are then given empty. Each call returns the entry now shown, or nullopt when nothing
 * changed or it is unknown.
 */
#include "speech/display_follower.h"

#include <exception>

#include "kit/bstr.h"
#include "kit/text_conversion.h"
#include "u_plug_msg.h"

namespace qrv::speech {

namespace {

// A pass starts (a base opened, or the same one again) with every counter at 0 at its first position;
// an answer that moved the pass on has counted a word.
bool StartsAPass(const TTrInfo& info) {
    return info.Active == 1 && info.Position == 1 && info.CorrectWords == 0 && info.IncorrectWords == 0 &&
           info.CorrectLetters == 0 && info.IncorrectLetters == 0;
}

}  // namespace

Shown EntryShownAfter(Direction known, const AnswerReport& report) {
    const int64_t position = report.position, entry = report.entryIndex, count = report.entryCount;
    // An entry index that differs from the position is taken as a backward pass, so the next entry
    // shown is one lower.
    if (entry != position) return {Direction::Backward, report.entryIndex - 1};
    // With index equal to position both directions can fit; backward fits at the last position or
    // where 2×position equals count+2, so with a count of 4 at positions 4 and 3.
    const bool backwardFits = position == count || 2 * position == count + 2;
    if (known == Direction::Backward && backwardFits)
        return {Direction::Backward, position == count ? 1 : report.entryIndex - 1};
    return {Direction::Forward, report.entryIndex + 1};
}

DisplayFollower::DisplayFollower(BaseReader reader) : reader_(std::move(reader)) {}

std::optional<DisplayFollower::Entry> DisplayFollower::OnTrInfo(const TTrInfo& info) {
    if (StartsAPass(info)) return PassStarted(info);
    // Every report other than a pass start ends the restart window and drops an unused answer
    // report.
    justRestarted_ = false;
    answered_.reset();
    if (info.Active != 1) return std::nullopt;
    std::u16string basePath = kit::FromBstr(info.BasePath);
    // The base is read again only when the report names another file.
    if (basePath != copyPath_) ReadCopy(std::move(basePath));
    if (copy_ && !CopyAgrees(info.EntryIndex, info)) copy_.reset();
    entryCount_ = info.EntryCount;
    // Kept for the PM_ANSWER_CHECKED that follows; each report replaces the one before.
    answered_ = AnswerReport{info.Position, info.EntryIndex, info.EntryCount};
    return std::nullopt;
}

std::optional<DisplayFollower::Entry> DisplayFollower::OnMessage(int32_t code) {
    switch (code) {
        case PM_ANSWER_CHECKED: return Answered();
        case PM_TRAINING_RESET: return Restarted();
        case PM_BASE_DONE:
        case PM_TRAINING_STOPPED: return Emptied();
        default: justRestarted_ = false; return std::nullopt;
    }
}

std::optional<DisplayFollower::Entry> DisplayFollower::PassStarted(const TTrInfo& info) {
    const bool restartShown = justRestarted_;
    justRestarted_ = false;
    answered_.reset();
    entryCount_ = info.EntryCount;
    // A pass that opens on the last of several entries runs backward: with 5 entries and index 5
    // it is Backward, with 1 entry always Forward.
    direction_ = info.EntryCount > 1 && info.EntryIndex == info.EntryCount ? Direction::Backward : Direction::Forward;
    // Read afresh on every pass start, even for the same path.
    ReadCopy(kit::FromBstr(info.BasePath));
    if (copy_ && !CopyAgrees(info.EntryIndex, info)) copy_.reset();
    Entry shown{kit::FromBstr(info.Word), kit::FromBstr(info.Translation)};
    // A restart with the answer field empty reads the base again: its first word is on display already.
    if (restartShown && shown == current_) return std::nullopt;
    current_ = std::move(shown);
    return current_;
}

std::optional<DisplayFollower::Entry> DisplayFollower::Answered() {
    justRestarted_ = false;
    // Only an answer report from the last TTrInfo counts, and it is used once, so a second message
    // without a new report returns nullopt.
    if (!answered_) return std::nullopt;
    const Shown shown = EntryShownAfter(direction_, *answered_);
    answered_.reset();
    direction_ = shown.direction;
    current_ = CopiedEntry(shown.entryIndex);
    return current_;
}

// The pass starts again at its first position: the first entry forward, the last one backward.
std::optional<DisplayFollower::Entry> DisplayFollower::Restarted() {
    answered_.reset();
    justRestarted_ = true;
    // Forward passes start at entry 1, backward ones at the last entry.
    current_ = CopiedEntry(direction_ == Direction::Backward ? entryCount_ : 1);
    return current_;
}

std::optional<DisplayFollower::Entry> DisplayFollower::Emptied() {
    justRestarted_ = false;
    answered_.reset();
    // An entry already empty is not reported again.
    if (current_.word.empty() && current_.translation.empty()) return std::nullopt;
    current_ = {};
    return current_;
}

void DisplayFollower::ReadCopy(std::u16string basePath) {
    copy_ = reader_(basePath);
    copyPath_ = std::move(basePath);
}

DisplayFollower::Entry DisplayFollower::CopiedEntry(int32_t index) const {
    // Without a copy, or outside the trainer's entry count, the entry is empty.
    if (!copy_ || index < 1 || index > entryCount_) return {};
    return {CopyAt(index).word, CopyAt(index).translation};
}

const kit::BaseEntry& DisplayFollower::CopyAt(int32_t index) const {
    static const kit::BaseEntry kNone;
    // Bounds are checked against the copy too, as the trainer's count can exceed the entries read;
    // outside them an empty entry is returned.
    return index >= 1 && static_cast<size_t>(index) <= copy_->size() ? (*copy_)[static_cast<size_t>(index) - 1] : kNone;
}

bool DisplayFollower::CopyAgrees(int32_t index, const TTrInfo& info) const {
    return CopyAt(index).word == kit::FromBstr(info.Word) &&
           CopyAt(index).translation == kit::FromBstr(info.Translation);
}

// The reader a follower uses to copy the entries of a base by its path.
std::optional<std::vector<kit::BaseEntry>> ReadBaseCopy(const std::u16string& basePath) {
    return kit::ReadTrainedEntries(kit::Utf8(basePath));
}

}  // namespace qrv::speech
