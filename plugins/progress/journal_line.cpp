/*
 * Converts one pass to a tab-separated journal line and reads such lines back, refusing anything
 * not in the exact form FormatJournalLine writes. A line holds nine fields: the local finish time
 * with its offset, the escaped base, six counters of zero or more, and the ending word. Parsing
 * splits with Fields, then checks the time with ParseLocalIsoTime, the counters with WholeNumber
 * and the base with WellEscaped. ParseJournalLineView returns views into the caller's text, which
 * must outlive them; ParseJournalLine copies them and unescapes the base.
 */
#include "progress/journal_line.h"

#include <array>

namespace qrv::progress {

namespace {

using namespace std::chrono;

// The nine columns of kJournalHeader, in its order.
constexpr size_t kFieldCount = 9;
// The words of the last field, one for each PassEnding.
constexpr std::string_view kDone = "done", kFinished = "finished";

// Only ASCII digits are taken, with no sign or space, so every value is zero or more; "007" reads
// as 7.
std::optional<int64_t> WholeNumber(std::string_view text) {
    int64_t value = 0;
    if (text.empty() || text.size() > 18) return std::nullopt;  // 18 digits cannot overflow
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Reads `count` digits starting at `at`; the size check refuses a field cut short by the end of
// the text, such as "12" where four digits are asked for.
std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
    const auto value = WholeNumber(text.substr(at, count));
    if (!value || text.size() < at + count) return std::nullopt;
    return static_cast<int>(*value);
}

// Takes "Z" or a sign with "hh:mm"; "-05:30" gives -(5 * 3600 + 30 * 60) = -19800 seconds.
std::optional<int> OffsetSeconds(std::string_view zone) {
    if (zone == "Z") return 0;
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return std::nullopt;
    const auto h = Digits(zone, 1, 2), m = Digits(zone, 4, 2);
    if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
    const int magnitude = *h * 3600 + *m * 60;
    return zone[0] == '-' ? -magnitude : magnitude;
}

// The fields of a line, or nothing unless there are exactly nine.
std::optional<std::array<std::string_view, kFieldCount>> Fields(std::string_view line) {
    std::array<std::string_view, kFieldCount> fields;
    size_t start = 0;
    for (size_t n = 0; n < kFieldCount; ++n) {
        const size_t tab = line.find('\t', start);
        const bool last = n + 1 == kFieldCount;
        // Each field but the ninth must end at a tab and the ninth must have none, so eight tabs
        // pass while seven or nine fail.
        if (last != (tab == std::string_view::npos)) return std::nullopt;
        fields[n] = line.substr(start, last ? std::string_view::npos : tab - start);
        start = tab + 1;
    }
    return fields;
}

bool IsEscape(char c) {
    return c == '\\' || c == 't' || c == 'n' || c == 'r';
}

bool WellEscaped(std::string_view text) {
    // Searching on from at + 2 steps over the escaped character, so a doubled backslash counts as
    // one escape; a backslash at the very end fails.
    for (size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at + 2))
        if (at + 1 == text.size() || !IsEscape(text[at + 1])) return false;
    return true;
}

}  // namespace

std::optional<LocalTime> ParseLocalIsoTime(std::string_view text) {
    // The date and time sit at fixed places in 19 characters and the rest must be the offset, so
    // only lengths 20 ("Z") and 25 are accepted.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const auto y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    const auto h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    const auto offset = OffsetSeconds(text.substr(19));
    if (!y || !mo || !d || !h || !mi || !s || !offset) return std::nullopt;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
    // date.ok() refuses days the month lacks, such as 30 February; a 60th second is refused as
    // well.
    if (!date.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    const kit::Seconds clock = sys_days{date} + hours{*h} + minutes{*mi} + seconds{*s};
    // The instant is the clock minus its offset: "2026-12-17T10:30:00+01:00" gives 09:30:00 UTC,
    // with 3600 kept.
    return LocalTime{clock - seconds{*offset}, *offset};
}

std::string FormatJournalLine(const JournalLine& line) {
    const PassFigures& f = line.figures;
    // The time goes in as given; the base is escaped so that a tab or line break in the path
    // cannot split the line.
    std::string text = line.finished + '\t' + EscapeField(line.base);
    // This order must match the header and the fields 2 to 7 that ParseJournalLineView reads.
    for (int64_t number :
         {f.entries, f.correctWords, f.incorrectWords, f.correctLetters, f.incorrectLetters, f.seconds})
        text += '\t' + std::to_string(number);
    text += '\t';
    text += f.ending == PassEnding::Done ? kDone : kFinished;
    return text + '\n';
}

std::optional<JournalLineView> ParseJournalLineView(std::string_view line) {
    // One CR is dropped, so a line ended by CRLF reads like one ended by LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto fields = Fields(line);
    if (!fields) return std::nullopt;
    const auto finished = ParseLocalIsoTime((*fields)[0]);
    const std::string_view base = (*fields)[1];
    if (!finished || base.empty() || !WellEscaped(base)) return std::nullopt;
    // Fields 2 to 7 hold the counters, in the order FormatJournalLine writes them.
    int64_t numbers[6];
    for (size_t n = 0; n < 6; ++n) {
        const auto number = WholeNumber((*fields)[2 + n]);
        if (!number) return std::nullopt;
        numbers[n] = *number;
    }
    const std::string_view ended = (*fields)[8];
    if (ended != kDone && ended != kFinished) return std::nullopt;
    const PassFigures figures{numbers[0],
                              numbers[1],
                              numbers[2],
                              numbers[3],
                              numbers[4],
                              numbers[5],
                              ended == kDone ? PassEnding::Done : PassEnding::Finished};
    // The views point into `line` and stay valid only as long as the caller's text does.
    return JournalLineView{*finished, (*fields)[0], base, figures};
}

std::optional<JournalLine> ParseJournalLine(std::string_view line) {
    const auto view = ParseJournalLineView(line);
    if (!view) return std::nullopt;
    // UnescapeField's result is taken unchecked; the view has already required the base to be well
    // escaped.
    return JournalLine{std::string(view->finishedText), *UnescapeField(view->escapedBase), view->figures};
}

}  // namespace qrv::progress
