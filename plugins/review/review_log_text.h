#pragma once

#include <string>
#include <string_view>

#include "fsrs.h"

namespace qrv::review {

struct LoggedReview {
    std::string card;
    Seconds at;
    Grade grade;
};

struct ParsedReviewLine {
    LoggedReview review;
    std::string error;  // empty when the line is good

    bool Ok() const { return error.empty(); }
};

// One line of a review log: card, reviewed_at and grade, separated by tabs; a CR before the line feed is
// dropped. The card is any text but empty, the time as ParseUtcTime takes it, the grade 1 to 4.
ParsedReviewLine ParseReviewLine(std::string_view line);

// The answer for one review: card, stability and difficulty with 6 decimals, interval in days and due
// time, separated by tabs, with the line feed.
std::string FormatReplayLine(std::string_view card, const CardState& state);

// The 21 weights as a learner copies them: 4 decimals, separated by a comma and a space.
std::string FormatWeights(const Weights& w);

}  // namespace qrv::review
