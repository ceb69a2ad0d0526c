/*
 * Turns one tab-separated review-log line into a LoggedReview or a message that quotes the bad
 * field, and formats replay lines and weight lists as text. Parsing reports every problem as an
 * error string and does not throw.
 */
#include "review_log_text.h"

#include <cstdio>
#include <vector>

namespace qrv::review {
namespace {

// n tabs give n + 1 fields, empty ones kept: "a\t\tb" gives "a", "" and "b". With no tab left,
// substr takes the rest of the line.
std::vector<std::string_view> SplitAtTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// A field as a message shows it: quoted, and cut short when long.
std::string Quoted(std::string_view field) {
    // Shows at most the first 40 bytes and adds an ellipsis when the field is longer.
    constexpr std::size_t kShown = 40;
    return '"' + std::string(field.substr(0, kShown)) + (field.size() > kShown ? "...\"" : "\"");
}

ParsedReviewLine Failure(std::string message) {
    return {{}, std::move(message)};
}

}  // namespace

ParsedReviewLine ParseReviewLine(std::string_view line) {
    // The CR must go before splitting, or the grade field would be two bytes and fail its check.
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::vector<std::string_view> fields = SplitAtTabs(line);
    if (fields.size() != 3)
        return Failure("expected 3 fields separated by tabs (card, reviewed_at, grade), found " +
                       std::to_string(fields.size()));
    if (fields[0].empty()) return Failure("the card is empty");
    const auto at = ParseUtcTime(fields[1]);
    if (!at) return Failure("the time " + Quoted(fields[1]) + " is not a UTC time like 2024-03-01T18:05:09Z");
    // Exactly one byte from '1' to '4': "03" and "3 " are both refused.
    if (fields[2].size() != 1 || fields[2][0] < '1' || fields[2][0] > '4')
        return Failure("the grade " + Quoted(fields[2]) + " is not 1, 2, 3 or 4");
    return {{std::string(fields[0]), *at, static_cast<Grade>(fields[2][0] - '0')}, {}};
}

std::string FormatReplayLine(std::string_view card, const CardState& state) {
    char numbers[128];
    // Stability and difficulty are printed with 6 decimals; the card and due time are added around
    // them.
    std::snprintf(numbers, sizeof numbers, "\t%.6f\t%.6f\t%d\t", state.stability, state.difficulty,
                  state.interval_days);
    std::string line(card);
    line += numbers;
    line += FormatUtcTime(state.due);
    line += '\n';
    return line;
}

std::string FormatWeights(const Weights& w) {
    std::string text;
    for (double weight : w) {
        char number[32];
        // 4 decimals, joined by ", " with nothing before the first weight.
        std::snprintf(number, sizeof number, "%.4f", weight);
        if (!text.empty()) text += ", ";
        text += number;
    }
    return text;
}

}  // namespace qrv::review
