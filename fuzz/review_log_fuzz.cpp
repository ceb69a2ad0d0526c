// libFuzzer target: the review log's line reader, one line at a time as the replay reads them. A line is
// refused with a reason, or is exactly its card, time and grade written back; the reviews taken go through
// the scheduler as the replay gives them, and each card comes due after its review.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "review/review_log_text.h"

namespace {

using namespace qrv::review;

std::string WrittenBack(const LoggedReview& review) {
    return review.card + '\t' + FormatUtcTime(review.at) + '\t' + static_cast<char>('0' + static_cast<int>(review.grade));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view log(reinterpret_cast<const char*>(data), size);
    static const Scheduler scheduler;
    std::map<std::string, CardState, std::less<>> cards;
    while (!log.empty()) {
        const size_t end = log.find('\n');
        std::string_view line = log.substr(0, end);
        log.remove_prefix(end == std::string_view::npos ? log.size() : end + 1);
        const ParsedReviewLine parsed = ParseReviewLine(line);
        if (!parsed.Ok()) continue;
        if (line.ends_with('\r')) line.remove_suffix(1);
        QRV_FUZZ_CHECK(WrittenBack(parsed.review) == line);

        CardState& card = cards[parsed.review.card];
        card = scheduler.Review(card, parsed.review.at, parsed.review.grade);
        QRV_FUZZ_CHECK(card.interval_days >= 1 && card.due > parsed.review.at);
        const std::string result = FormatReplayLine(parsed.review.card, card);
        QRV_FUZZ_CHECK(result.starts_with(parsed.review.card + '\t') && result.ends_with('\n'));
    }
    return 0;
}
