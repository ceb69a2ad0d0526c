/*
 * Sums journal passes into figures for each local day and picks a round words axis. DailyFigures
 * builds days + 1 local midnights and gives each pass to the day whose bounds hold its end,
 * capping sums at kMostWordsCounted. WordsAxisFor finds the smallest step of 1, 2 or 5 times a
 * power of ten that reaches the most words in four steps.
 */
#include "progress/daily_figures.h"

#include <time.h>

#include <algorithm>

#include "kit/local_day.h"

namespace qrv::progress {

namespace {

constexpr int kMostSteps = 4;

// No learner answers this many words in a day: a journal edited by hand that says so is drawn at this, and
// its sums cannot overflow.
constexpr int64_t kMostWordsCounted = 1'000'000'000'000'000;

int64_t AddedUpTo(int64_t sum, int64_t more) {
    // Negative counts add nothing, and with both values at most 10^18 the sum fits in int64_t
    // before the cap.
    return std::min(kMostWordsCounted, sum + std::clamp<int64_t>(more, 0, kMostWordsCounted));
}

DayFigures DayFrom(kit::Seconds start) {
    const time_t moment = std::chrono::system_clock::to_time_t(start);
    tm local{};
    localtime_r(&moment, &local);
    DayFigures day;
    day.start = start;
    day.monthDay = local.tm_mday;
    day.month = local.tm_mon + 1;
    return day;
}

}  // namespace

std::optional<double> DayFigures::Accuracy() const {
    if (WordsAnswered() == 0) return std::nullopt;
    // A day without answers returns nothing, never a division by zero.
    return 100.0 * static_cast<double>(correctWords) / static_cast<double>(WordsAnswered());
}

std::vector<DayFigures> DailyFigures(const Journal& journal, std::optional<uint32_t> base, kit::Seconds now, int days) {
    if (days <= 0) return {};
    // Day n runs from bounds[n] to bounds[n + 1]; days are 23 to 25 hours long where clocks change.
    std::vector<kit::Seconds> bounds;
    // Offsets run from 1 - days to 1. With days = 3 they are -2, -1, 0 and 1, so the last bound is
    // tomorrow's midnight and today is counted.
    for (int n = 0; n <= days; ++n) bounds.push_back(kit::StartOfLocalDay(now, n - days + 1));
    std::vector<DayFigures> figures;
    for (int n = 0; n < days; ++n) figures.push_back(DayFrom(bounds[static_cast<size_t>(n)]));
    for (const JournalPass& pass : journal.passes) {
        if (base && pass.base != *base) continue;
        const kit::Seconds at = pass.finished.instant;
        if (at < bounds.front() || at >= bounds.back()) continue;
        // upper_bound finds the first bound after `at`, and the day is the one before it. A pass
        // ending exactly at bounds[1] falls on day 1.
        const auto day = std::upper_bound(bounds.begin(), bounds.end(), at) - bounds.begin() - 1;
        DayFigures& sums = figures[static_cast<size_t>(day)];
        sums.correctWords = AddedUpTo(sums.correctWords, pass.figures.correctWords);
        sums.incorrectWords = AddedUpTo(sums.incorrectWords, pass.figures.incorrectWords);
        ++sums.passes;
    }
    return figures;
}

WordsAxis WordsAxisFor(int64_t mostWords) {
    if (mostWords <= 0) return {};
    // The cap keeps mostWords + step - 1 from overflowing below.
    mostWords = std::min(mostWords, 2 * kMostWordsCounted);
    const int64_t least = (mostWords + kMostSteps - 1) / kMostSteps;
    int64_t step = 1;
    // For example, 37 words give least = 10. The steps 1, 2 and 5 fall short, then 10 reaches it,
    // so the axis is step 10 with top 40.
    for (int64_t power = 1; step < least; power *= 10) {
        for (int64_t factor : {1, 2, 5}) {
            step = factor * power;
            if (step >= least) break;
        }
    }
    return {step, (mostWords + step - 1) / step * step};
}

}  // namespace qrv::progress
