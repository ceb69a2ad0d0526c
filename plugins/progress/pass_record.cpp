/*
 * Turns what the trainer reports at the end of a pass into a journal line, reading the window's
 * "h:m:s" clock text into seconds on the way.
 */
#include "progress/pass_record.h"

#include "kit/text_conversion.h"

namespace qrv::progress {

namespace {

// 2^40 hours times 3600 is about 4e15 seconds, far below the int64 limit.
constexpr int64_t kHourLimit = int64_t{1} << 40;  // far beyond any clock, far from overflow

std::optional<int64_t> Part(std::u16string_view text) {
    // At most 13 ASCII digits, so a part stays below 10^13; a sign, a space or a colon fails it.
    if (text.empty() || text.size() > 13) return std::nullopt;
    int64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

}  // namespace

// Splits at the first two colons; a third colon lands in the seconds part and fails there.
// "1:05:09" gives 3600 + 300 + 9 = 3909, and "25:0:0" gives 90000.
std::optional<int64_t> ClockSeconds(std::u16string_view clock) {
    const size_t first = clock.find(u':');
    const size_t second = first == std::u16string_view::npos ? first : clock.find(u':', first + 1);
    if (second == std::u16string_view::npos) return std::nullopt;
    const auto h = Part(clock.substr(0, first)), m = Part(clock.substr(first + 1, second - first - 1)),
               s = Part(clock.substr(second + 1));
    if (!h || !m || !s || *h >= kHourLimit || *m > 59 || *s > 59) return std::nullopt;
    return *h * 3600 + *m * 60 + *s;
}

std::optional<JournalLine> RecordOf(const kit::PassSummary& pass, std::string finished) {
    if (pass.answers == 0) return std::nullopt;
    const kit::SessionFigures& counted = pass.figures;
    PassFigures figures;
    figures.entries = pass.entryCount;
    figures.correctWords = counted.correctWords;
    figures.incorrectWords = counted.incorrectWords;
    figures.correctLetters = counted.correctLetters;
    figures.incorrectLetters = counted.incorrectLetters;
    // An unreadable clock is recorded as 0 seconds, and the pass is still kept.
    figures.seconds = ClockSeconds(pass.clock).value_or(0);
    figures.ending = pass.end == kit::PassEnd::Done ? PassEnding::Done : PassEnding::Finished;
    return JournalLine{std::move(finished), kit::Utf8(pass.basePath), figures};
}

}  // namespace qrv::progress
