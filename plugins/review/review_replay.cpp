/*
 * Reads a tab-separated review log and either replays it through the scheduler or fits weights to
 * it. ReadReviewLog checks every line, numbers each card by its first appearance and, until the
 * first bad line, calls back with each good review. RunReviewReplay and RunReviewFit collect their
 * output in memory, write it only when the whole log was good, and return 1 for a bad log or
 * failed write, 0 otherwise.
 */
#include "review_replay.h"

#include <exception>
#include <functional>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <unordered_map>
#include <vector>

#include "fsrs_fit.h"
#include "review_log_text.h"

namespace qrv::review {
namespace {

// index is the card's rank in order of first appearance; last_at and last_line are kept so that a
// later line going back in time can name the line it conflicts with.
struct CardSoFar {
    size_t index;
    Seconds last_at{};
    long last_line = 0;
};

std::string TimeGoesBackMessage(Seconds at, const CardSoFar& card) {
    return "the time " + FormatUtcTime(at) + " is earlier than the card's review on line " +
           std::to_string(card.last_line) + " (" + FormatUtcTime(card.last_at) + ")";
}

enum class LineRead { Line, TooLong, End, Failed };

// The next line without its line feed, never more than the longest a review can be: a longer one is
// skipped to its end. A read error ends the input (the stream buffer throws; istream would hide it).
LineRead ReadLine(std::streambuf& input, std::string& line) {
    line.clear();
    bool tooLong = false;
    try {
        // Bytes are stored until the line reaches kLongestReviewLine, then dropped up to its line
        // feed, so a line of exactly that length, CR included, is still accepted.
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

int Written(std::ostream& out, const std::string& text, std::ostream& errors) {
    // Flushing makes a write error show in the stream's state before it is checked.
    out << text << std::flush;
    if (out) return 0;
    errors << "the results could not be written\n";
    return 1;
}

}  // namespace

bool ReadReviewLog(std::istream& in, std::ostream& errors, const std::function<void(const LogReview&)>& each) {
    std::unordered_map<std::string, CardSoFar> cards;
    std::string line;
    bool bad = false;
    const auto report = [&](long number, const std::string& message) {
        errors << "line " << number << ": " << message << '\n';
        bad = true;
    };
    // With no buffer there is nothing to read, so the log is refused without reading a line.
    if (!in.rdbuf()) {
        errors << "the input cannot be read\n";
        return false;
    }
    for (long number = 1;; ++number) {
        const LineRead read = ReadLine(*in.rdbuf(), line);
        if (read == LineRead::End) break;
        if (read == LineRead::Failed) {
            // The read failed partway through this line, so the last whole line read is the one
            // before.
            errors << "the input cannot be read after line " << number - 1 << '\n';
            return false;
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
        // The size is taken before insertion, so the first card gets index 0 and each new card the
        // next index.
        const auto [found, added] = cards.try_emplace(review.card, CardSoFar{cards.size()});
        CardSoFar& card = found->second;
        // Equal times are allowed; only a time earlier than the card's last one is refused.
        if (!added && review.at < card.last_at) {
            report(number, TimeGoesBackMessage(review.at, card));
            continue;
        }
        card.last_at = review.at;
        card.last_line = number;
        // After the first bad line, no more reviews are passed on, but every later line is still
        // checked and reported.
        if (!bad) each({card.index, review});
    }
    return !bad;
}

int RunReviewReplay(std::istream& in, std::ostream& out, std::ostream& errors) {
    const Scheduler scheduler;
    std::vector<CardState> cards;
    std::string results;
    const bool good = ReadReviewLog(in, errors, [&](const LogReview& read) {
        // Cards arrive in index order, so a new card's index equals the count so far.
        if (read.card == cards.size()) cards.emplace_back();
        CardState& card = cards[read.card];
        card = scheduler.Review(card, read.review.at, read.review.grade);
        results += FormatReplayLine(read.review.card, card);
    });
    if (!good) return 1;
    return Written(out, results, errors);
}

int RunReviewFit(std::istream& in, std::ostream& out, std::ostream& errors) {
    std::vector<CardHistory> histories;
    const bool good = ReadReviewLog(in, errors, [&](const LogReview& read) {
        if (read.card == histories.size()) histories.emplace_back();
        histories[read.card].push_back({read.review.at, read.review.grade});
    });
    if (!good) return 1;
    const FitResult fit = FitWeights(histories);
    // Too few answers is reported, but the default weights are still written and the run can
    // return 0.
    if (fit.outcome == FitResult::Outcome::TooFewAnswers)
        errors << "only " << fit.answers << " answers a day or more after the card's answer before, fewer than "
               << kLeastAnswersToFit << ": the default weights\n";
    return Written(out, FormatWeights(fit.weights) + '\n', errors);
}

}  // namespace qrv::review
