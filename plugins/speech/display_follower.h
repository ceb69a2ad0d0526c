#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/base_entries.h"
#include "u_plug_info.h"

namespace qrv::speech {

enum class Direction { Forward, Backward };

// An entry state sent after a checked answer: it describes the entry just answered.
struct AnswerReport {
    int32_t position = 0, entryIndex = 0, entryCount = 0;
};

// What the trainer shows after that answer: the entry's number in the base (0 or past the base: nothing)
// and the direction the pass turned out to run in.
struct Shown {
    Direction direction = Direction::Forward;
    int32_t entryIndex = 0;
};

// Forward, the report describes the entry at the position, and the next one follows. Backward, the
// position has already moved on and the report names the entry answered, the one before it follows; but
// when the position has reached the entry count the report names the last entry instead, whichever was
// answered, and only a pass known to run backward tells that the first entry follows. The direction is
// read by the trainer at every check, so a report that only one direction explains wins over `known`.
Shown EntryShownAfter(Direction known, const AnswerReport& report);

// The word the trainer shows, as the notifications and entry states a plug-in hears tell it: after a base
// opens (or a pass starts again) and after each checked answer, when the next entry is on display.
// Entry states name the entry answered, not the one shown next, so the base is read as the trainer read it
// when the pass starts (or at the first answer heard, when switched on in the middle of a pass), and each
// state checks that copy against the trainer's own words; a copy that disagrees (the file changed under
// it) names no word until the next pass.
class DisplayFollower {
public:
    struct Entry {
        std::u16string word, translation;  // an empty word: nothing to say
        bool operator==(const Entry&) const = default;
    };
    using BaseReader = std::function<std::optional<std::vector<kit::BaseEntry>>(const std::u16string& basePath)>;

    explicit DisplayFollower(BaseReader reader);

    // Each returns the entry that has just come on display, or nothing when the display did not change.
    std::optional<Entry> OnTrInfo(const TTrInfo& info);
    std::optional<Entry> OnMessage(int32_t code);

    const Entry& Current() const { return current_; }

private:
    std::optional<Entry> PassStarted(const TTrInfo& info);
    std::optional<Entry> Answered();
    std::optional<Entry> Restarted();
    std::optional<Entry> Emptied();
    void ReadCopy(std::u16string basePath);
    Entry CopiedEntry(int32_t index) const;
    const kit::BaseEntry& CopyAt(int32_t index) const;  // an empty entry outside the copy
    bool CopyAgrees(int32_t index, const TTrInfo& info) const;

    BaseReader reader_;
    std::u16string copyPath_;
    std::optional<std::vector<kit::BaseEntry>>
        copy_;  // entries 1, 2, ...; none: no word known beyond what the entry states say
    Direction direction_ = Direction::Forward;
    int32_t entryCount_ = 0;
    std::optional<AnswerReport> answered_;  // the state the next PM_ANSWER_CHECKED concerns
    bool justRestarted_ = false;            // the restarted pass's first word is already on display
    Entry current_;
};

// Reads the base at a path the way the trainer does; nothing when it cannot be read or is no word base.
std::optional<std::vector<kit::BaseEntry>> ReadBaseCopy(const std::u16string& basePath);

}  // namespace qrv::speech
