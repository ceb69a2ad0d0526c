#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>

#include "review_log_text.h"

namespace qrv::review {

// A review log is read one review a line, in time order for each card (cards may interleave). A log with
// bad lines gets one message for each on `errors`, naming its line number. A line longer than
// kLongestReviewLine bytes is a bad line (it is never held whole), and input that cannot be read is a
// message.
inline constexpr size_t kLongestReviewLine = 4096;

struct LogReview {
    size_t card;  // counted from 0 in the order the cards first appear
    const LoggedReview& review;
};

// Hands each good review of the log to `each`, until the first bad line: a card's later reviews would rest
// on the ones left out. True when every line was good.
bool ReadReviewLog(std::istream& in, std::ostream& errors, const std::function<void(const LogReview&)>& each);

// The command qrv_review_replay: writes one result line for each review of the log on `in` to `out`, and
// nothing after any message. Returns the exit status: 0, or 1 after any message.
int RunReviewReplay(std::istream& in, std::ostream& out, std::ostream& errors);

// qrv_review_replay --fit: the log's weights fitted to its answers, on one line (FormatWeights); with too few
// answers to fit, the defaults and a note on `errors`. Returns 0, or 1 after a bad line.
int RunReviewFit(std::istream& in, std::ostream& out, std::ostream& errors);

}  // namespace qrv::review
