#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "u_plug_info.h"

namespace qrv::kit {

// The trainer's session counters as an entry state carries them.
struct SessionFigures {
    int32_t correctWords = 0, incorrectWords = 0, correctLetters = 0, incorrectLetters = 0;
};

// An entry the user has just answered, and the pass moved on.
struct AnsweredEntry {
    std::u16string basePath, word, translation, answer;
    int32_t entryIndex = 0;  // its number in the base
    bool right = false;      // the trainer's verdict on the answer that moved the pass on
    // Wrong answers came before it under "Repeat input", which keeps the entry and tells plug-ins nothing
    // of them; the letter counters still show them.
    bool wrongBefore = false;
    bool WrongAtLeastOnce() const { return !right || wrongBefore; }
};

enum class PassEnd { Done, Finished };  // the end of the base; the finish button

// A pass as it ended: the figures of its last entry state.
struct PassSummary {
    std::u16string basePath;
    int32_t entryCount = 0;
    SessionFigures figures;
    std::u16string clock;  // "h:m:s" as the window shows it
    int answers = 0;       // answers that moved the pass on
    PassEnd end = PassEnd::Done;
};

// Follows the training from the notifications and entry states a plug-in hears, and tells what a learner
// did: a pass starts (a base opened: an entry state with every counter 0 at position 1; or PM_TRAINING_RESET),
// an entry was answered (PM_ANSWER_CHECKED; the entry state just before it describes that entry, but see
// AnsweredInstead), the pass ended (PM_BASE_DONE) or was finished (PM_TRAINING_STOPPED).
class PassFollower {
public:
    void OnMessage(int32_t code);
    void OnTrInfo(const TTrInfo& info);

    std::function<void(const std::u16string& basePath)> onPassStarted;
    std::function<void(const AnsweredEntry&)> onAnswered;
    std::function<void(const PassSummary&)> onPassEnded;

    bool InPass() const { return inPass_; }

private:
    struct EntryState {
        std::u16string basePath, word, translation, answer, clock;
        int32_t position = 0, entryCount = 0, entryIndex = 0;
        bool right = false;
        SessionFigures figures;
    };
    static EntryState Copy(const TTrInfo& info);
    void StartPass();
    void Answered();
    std::optional<AnsweredEntry> AnsweredInstead(const EntryState& reported) const;
    void Ended(PassEnd end);

    std::optional<EntryState> last_;
    SessionFigures counted_;  // the counters as of the last answer that moved the pass on
    bool inPass_ = false;
    bool restarted_ = false;  // a restart started the pass; reading the base again tells of it once more
    int answers_ = 0;
};

}  // namespace qrv::kit
