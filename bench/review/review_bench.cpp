#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fsrs.h"
#include "kit/local_day.h"
#include "review_log_text.h"
#include "review_replay.h"

namespace qrv::review {
namespace {

constexpr int kCards = 3000;
constexpr int kReviews = 100000;

// A year of answers as the plug-in records them (Again or Good), each card reviewed around its due time,
// so the histories have the stabilities a real log has.
std::vector<std::vector<Review>> Histories() {
    std::mt19937 random(20240301);
    std::bernoulli_distribution wrong(0.25);
    std::uniform_int_distribution<int> drift(-2 * 86400, 5 * 86400);
    const Scheduler scheduler;
    std::vector<std::vector<Review>> histories(kCards);
    std::vector<CardState> cards(kCards);
    const Seconds first = *ParseUtcTime("2024-01-01T08:00:00Z");
    for (int i = 0; i < kReviews; ++i) {
        CardState& card = cards[i % kCards];
        const Seconds at = card.IsNew() ? first + std::chrono::seconds{i}
                                        : std::max(card.last_review, card.due + std::chrono::seconds{drift(random)});
        const Grade grade = wrong(random) ? Grade::Again : Grade::Good;
        card = scheduler.Review(card, at, grade);
        histories[i % kCards].push_back({at, grade});
    }
    return histories;
}

// The scheduler's part of a due list: every card's state from its history, and the cards due by the end
// of today.
void BM_ReplayHistoriesAndCountDue(benchmark::State& state) {
    const auto histories = Histories();
    const Scheduler scheduler;
    const Seconds now = *ParseUtcTime("2025-01-01T12:00:00Z");
    for (auto _ : state) {
        const Seconds end_of_today = kit::StartOfLocalDay(now, 1);
        int due = 0;
        for (const auto& history : histories) due += IsDueBefore(scheduler.Replay(history), end_of_today);
        benchmark::DoNotOptimize(due);
    }
    state.SetItemsProcessed(state.iterations() * kReviews);
}
BENCHMARK(BM_ReplayHistoriesAndCountDue)->Unit(benchmark::kMillisecond);

// qrv_review_replay on the same log as text: parsing, the cards looked up by name, the answers written.
void BM_ReplayLogText(benchmark::State& state) {
    std::vector<std::pair<Seconds, std::string>> lines;
    const auto histories = Histories();
    for (int card = 0; card < kCards; ++card)
        for (const Review& r : histories[card])
            lines.emplace_back(r.at, "card " + std::to_string(card) + '\t' + FormatUtcTime(r.at) + '\t' +
                                         std::to_string(static_cast<int>(r.grade)) + '\n');
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string log;
    for (const auto& line : lines) log += line.second;
    for (auto _ : state) {
        std::istringstream in(log);
        std::ostringstream out, errors;
        benchmark::DoNotOptimize(RunReviewReplay(in, out, errors));
    }
    state.SetItemsProcessed(state.iterations() * kReviews);
}
BENCHMARK(BM_ReplayLogText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qrv::review
