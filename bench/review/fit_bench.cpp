// The fit of the weights to a learner's answers: the time of one fit of 5 000 answers on one core, and the
// most heap it holds at once beyond what it was given.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "fsrs.h"
#include "fsrs_fit.h"

namespace {

std::atomic<long> live_bytes{0}, peak_bytes{0};

void* Counted(void* block) {
    if (!block) throw std::bad_alloc();
    const long now = live_bytes += static_cast<long>(malloc_usable_size(block));
    long peak = peak_bytes;
    while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
    }
    return block;
}

void Uncounted(void* block) {
    if (block) live_bytes -= static_cast<long>(malloc_usable_size(block));
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    return Counted(std::malloc(size));
}
void* operator new[](std::size_t size) {
    return Counted(std::malloc(size));
}
void operator delete(void* block) noexcept {
    Uncounted(block);
}
void operator delete[](void* block) noexcept {
    Uncounted(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Uncounted(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Uncounted(block);
}

namespace qrv::review {
namespace {

constexpr int kCards = 700;
constexpr int kAnswers = 5000;

// Answers as the review grades them (Again, Hard, Good), each card back around its due day on the default
// schedule, recalled with the chance a learner who forgets faster than the defaults has.
std::vector<CardHistory> Histories() {
    Weights truth = kDefaultWeights;
    truth[8] = 1.3;
    truth[20] = 0.3;
    const Scheduler schedule, memory(Parameters{truth});
    std::mt19937 random(20240301);
    std::uniform_real_distribution<double> uniform(0, 1);
    std::vector<CardHistory> histories(kCards);
    std::vector<CardState> scheduled(kCards), remembered(kCards);
    Seconds at = *ParseUtcTime("2024-01-01T08:00:00Z");
    for (int i = 0; i < kAnswers; ++i) {
        const int c = i % kCards;
        if (!remembered[c].IsNew())
            at = std::max(at, scheduled[c].due + std::chrono::hours{static_cast<int>(uniform(random) * 48)});
        bool recalled = uniform(random) < 0.4;
        if (!remembered[c].IsNew()) {
            const double decay = -truth[20], factor = std::pow(0.9, 1 / decay) - 1;
            const int days = UtcDaysBetween(remembered[c].last_review, at);
            recalled = uniform(random) < std::pow(1 + factor * days / remembered[c].stability, decay);
        }
        const Grade grade = recalled ? (uniform(random) < 0.15 ? Grade::Hard : Grade::Good) : Grade::Again;
        scheduled[c] = schedule.Review(scheduled[c], at, grade);
        remembered[c] = memory.Review(remembered[c], at, grade);
        histories[c].push_back({at, grade});
    }
    return histories;
}

void BM_FitWeightsTo5000Answers(benchmark::State& state) {
    const std::vector<CardHistory> histories = Histories();
    long most = 0;
    for (auto _ : state) {
        const long before = live_bytes;
        peak_bytes = before;
        benchmark::DoNotOptimize(FitWeights(histories));
        most = std::max(most, peak_bytes - before);
    }
    state.counters["answers"] = kAnswers;
    state.counters["heap_peak_KiB"] = static_cast<double>(most) / 1024;
}
BENCHMARK(BM_FitWeightsTo5000Answers)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qrv::review
