#pragma once

#include <cstddef>
#include <iosfwd>

namespace qrv::review {

// The command qrv_review_replay: reads a review log from `in`, one review a line, in time order for each
// card (cards may interleave), and writes one result line for each review to `out`. A log with bad lines
// gets one message for each on `errors`, naming its line number, and nothing on `out`, since a card's
// later results would rest on the reviews left out. A line longer than kLongestReviewLine bytes is a bad
// line (it is never held whole), and input that cannot be read is a message. Returns the exit status: 0,
// or 1 after any message.
inline constexpr size_t kLongestReviewLine = 4096;
int RunReviewReplay(std::istream& in, std::ostream& out, std::ostream& errors);

}  // namespace qrv::review
