#include "review_replay.h"

#include <istream>
#include <ostream>
#include <string>
#include <unordered_map>

#include "review_log_text.h"

namespace qrv::review {
namespace {

struct CardSoFar {
    CardState state;
    long last_line = 0;
};

std::string TimeGoesBackMessage(Seconds at, const CardSoFar& card) {
    return "the time " + FormatUtcTime(at) + " is earlier than the card's review on line " +
           std::to_string(card.last_line) + " (" + FormatUtcTime(card.state.last_review) + ")";
}

}  // namespace

int RunReviewReplay(std::istream& in, std::ostream& out, std::ostream& errors) {
    const Scheduler scheduler;
    std::unordered_map<std::string, CardSoFar> cards;
    std::string results, line;
    bool bad = false;
    const auto report = [&](long number, const std::string& message) {
        errors << "line " << number << ": " << message << '\n';
        bad = true;
    };
    for (long number = 1; std::getline(in, line); ++number) {
        const ParsedReviewLine parsed = ParseReviewLine(line);
        if (!parsed.Ok()) {
            report(number, parsed.error);
            continue;
        }
        const LoggedReview& review = parsed.review;
        CardSoFar& card = cards[review.card];
        if (!card.state.IsNew() && review.at < card.state.last_review) {
            report(number, TimeGoesBackMessage(review.at, card));
            continue;
        }
        card.state = scheduler.Review(card.state, review.at, review.grade);
        card.last_line = number;
        if (!bad) results += FormatReplayLine(review.card, card.state);
    }
    if (bad) return 1;
    out << results << std::flush;
    if (!out) {
        errors << "the results could not be written\n";
        return 1;
    }
    return 0;
}

}  // namespace qrv::review
