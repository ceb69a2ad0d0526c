#include "review_replay.h"

#include <exception>
#include <istream>
#include <ostream>
#include <streambuf>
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

enum class LineRead { Line, TooLong, End, Failed };

// The next line without its line feed, never more than the longest a review can be: a longer one is
// skipped to its end. A read error ends the input (the stream buffer throws; istream would hide it).
LineRead ReadLine(std::streambuf& input, std::string& line) {
    line.clear();
    bool tooLong = false;
    try {
        for (int ch = input.sbumpc();; ch = input.sbumpc()) {
            if (ch == std::char_traits<char>::eof())
                return line.empty() && !tooLong ? LineRead::End : (tooLong ? LineRead::TooLong : LineRead::Line);
            if (ch == '\n') return tooLong ? LineRead::TooLong : LineRead::Line;
            if (line.size() == kLongestReviewLine) tooLong = true;
            if (!tooLong) line += static_cast<char>(ch);
        }
    } catch (const std::exception&) {
        return LineRead::Failed;
    }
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
    if (!in.rdbuf()) {
        errors << "the input cannot be read\n";
        return 1;
    }
    for (long number = 1;; ++number) {
        const LineRead read = ReadLine(*in.rdbuf(), line);
        if (read == LineRead::End) break;
        if (read == LineRead::Failed) {
            errors << "the input cannot be read after line " << number - 1 << '\n';
            return 1;
        }
        if (read == LineRead::TooLong) {
            report(number, "longer than " + std::to_string(kLongestReviewLine) + " bytes");
            continue;
        }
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
