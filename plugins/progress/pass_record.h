#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "kit/pass_follower.h"
#include "progress/journal_line.h"

namespace qrv::progress {

// The seconds of the window's clock text "h:m:s" (hours without bound, no leading zeros needed);
// nothing for any other text.
std::optional<int64_t> ClockSeconds(std::u16string_view clock);

// The journal's line for a pass that ended at `finished` (a local time with its offset); nothing for a pass
// in which no answer moved on, which says nothing of the learner.
std::optional<JournalLine> RecordOf(const kit::PassSummary& pass, std::string finished);

}  // namespace qrv::progress
