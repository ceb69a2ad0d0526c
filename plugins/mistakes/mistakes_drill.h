#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "kit/pass_follower.h"
#include "mistakes/mistakes_file.h"
#include "mistakes/mistakes_options.h"

namespace qrv::mistakes {

// Follows the passes and keeps the entries answered wrongly at least once in each, in the order they were
// first answered wrongly: when a pass reaches the end of its base, and when the learner finishes it early if
// the options say so. A pass without an answer changes nothing.
class MistakesDrill {
public:
    // The options are asked for when a pass ends, so that a choice made during it counts; the ledger of
    // companion bases at the first need.
    MistakesDrill(std::function<MistakesOptions()> options, std::function<kit::CompanionFiles&()> companions);

    void OnMessage(int32_t code) { follower_.OnMessage(code); }
    void OnTrInfo(const TTrInfo& info) { follower_.OnTrInfo(info); }

    // What became of a pass's mistakes.
    std::function<void(const Kept&)> onKept;

private:
    void Answered(const kit::AnsweredEntry& entry);
    void Ended(const kit::PassSummary& pass);

    std::function<MistakesOptions()> options_;
    std::function<kit::CompanionFiles&()> companions_;
    kit::PassFollower follower_;
    std::vector<Mistake> mistakes_;
};

}  // namespace qrv::mistakes
