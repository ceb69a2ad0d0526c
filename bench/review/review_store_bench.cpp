// The spaced review's costs a learner could notice: recording one answer, and the due lists of ten
// 300-entry bases with 100 000 reviews in all (on each opening of a base; all ten for the options window).
// The database lies in the system's temporary folder, on its disk: each answer is synced to it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "kit/local_day.h"
#include "review/due_base.h"
#include "review/due_list.h"
#include "review/review_store.h"

namespace qrv::review {
namespace {

namespace fs = std::filesystem;

constexpr int kBases = 10;
constexpr int kEntries = 300;
constexpr int kReviews = 100000;

const SqliteApi& Sqlite() {
    std::string reason;
    const SqliteApi* api = LoadSqlite(reason);
    if (!api) throw std::runtime_error(reason);
    return *api;
}

std::string Word(int base, int entry) {
    return "word " + std::to_string(base) + "." + std::to_string(entry);
}

// Ten bases of 300 entries and a log of 100 000 answers to them, each card answered around its due time
// over a year, a quarter of them wrong: the stabilities a real log has. By the last answer, `now`, nearly
// every card is due: the longest due lists there can be.
struct History {
    History() {
        char pattern[] = "/tmp/qrv_review_bench_XXXXXX";
        if (!::mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
        folder = pattern;
        for (int b = 0; b < kBases; ++b) {
            bases.push_back(folder / ("base " + std::to_string(b) + ".qrv"));
            std::ofstream file(bases.back(), std::ios::binary);
            for (int e = 0; e < kEntries; ++e) file << Word(b, e) << "\r\n[ˈwɜːd]\r\nслово " << e << "\r\n";
        }
        WriteLog();
    }
    ~History() { fs::remove_all(folder); }

    void WriteLog() {
        std::mt19937 random(20260105);
        std::bernoulli_distribution wrong(0.25);
        std::uniform_int_distribution<int> drift(-2 * 86400, 5 * 86400);
        const Scheduler scheduler;
        std::vector<CardState> cards(kBases * kEntries);
        const Seconds first = *ParseUtcTime("2025-01-06T08:00:00Z");
        Database db(Sqlite(), folder / "review.sqlite", 1000);
        { ReviewStore schema(Sqlite(), folder / "review.sqlite"); }
        db.Execute("BEGIN");
        Statement insert = db.Prepare("INSERT INTO review_log VALUES (?, ?, ?, ?, ?)");
        for (int i = 0; i < kReviews; ++i) {
            const int card = i % static_cast<int>(cards.size()), base = card / kEntries, entry = card % kEntries;
            CardState& state = cards[card];
            const Seconds at = state.IsNew()
                                   ? first + std::chrono::seconds{i}
                                   : std::max(state.last_review, state.due + std::chrono::seconds{drift(random)});
            const Grade grade = wrong(random) ? Grade::Again : Grade::Good;
            state = scheduler.Review(state, at, grade);
            now = std::max(now, at);
            insert.Bind(1, bases[base].string()).Bind(2, Word(base, entry)).Bind(3, "слово " + std::to_string(entry));
            insert.Bind(4, FormatUtcTime(at)).Bind(5, int64_t{static_cast<int>(grade)}).Run();
            insert.Reset();
        }
        db.Execute("COMMIT");
    }

    fs::path folder;
    std::vector<fs::path> bases;
    Seconds now{};
};

History& SharedHistory() {
    static History history;
    return history;
}

// What opening a base costs: its entries read, its cards read, the due ones picked and made into a base.
void BM_DueListOfOneBase(benchmark::State& state) {
    History& history = SharedHistory();
    ReviewStore store(Sqlite(), history.folder / "review.sqlite");
    const Seconds endOfToday = kit::StartOfLocalDay(history.now, 1);
    int due = 0;
    for (auto _ : state) {
        const fs::path& base = history.bases[0];
        const auto entries = ReadBaseEntriesOf(base);
        const auto list = DueEntries(*entries, store.CardsOf(base.string()), endOfToday);
        benchmark::DoNotOptimize(DueBaseBytes(list));
        due = static_cast<int>(list.size());
    }
    state.counters["due"] = due;
}
BENCHMARK(BM_DueListOfOneBase)->Unit(benchmark::kMillisecond);

// What the options window costs: every base's due list counted by days.
void BM_DueListsOfTenBases(benchmark::State& state) {
    History& history = SharedHistory();
    ReviewStore store(Sqlite(), history.folder / "review.sqlite");
    int today = 0;
    for (auto _ : state) {
        today = 0;
        for (const auto& [base, cards] : store.AllCards()) {
            const auto entries = ReadBaseEntriesOf(base);
            today += Outlook(CardsInBase(*entries, cards), history.now).today;
        }
    }
    state.counters["due_today"] = today;
}
BENCHMARK(BM_DueListsOfTenBases)->Unit(benchmark::kMillisecond);

// The cache replayed from the whole log, as after the log was changed by another hand.
void BM_ReplayTheWholeLog(benchmark::State& state) {
    History& history = SharedHistory();
    ReviewStore store(Sqlite(), history.folder / "review.sqlite");
    Database db(Sqlite(), history.folder / "review.sqlite", 1000);
    for (auto _ : state) {
        db.Execute("DELETE FROM card_cache_stamp");
        benchmark::DoNotOptimize(store.CardsOf(history.bases[0].string()));
    }
    state.SetItemsProcessed(state.iterations() * kReviews);
}
BENCHMARK(BM_ReplayTheWholeLog)->Unit(benchmark::kMillisecond);

// One answer into the log of 100 000, its card brought up to date, synced to the disk.
void BM_RecordOneAnswer(benchmark::State& state) {
    History& history = SharedHistory();
    ReviewStore store(Sqlite(), history.folder / "review.sqlite");
    store.CardsOf(history.bases[0].string());
    Seconds at = history.now;
    int i = 0;
    for (auto _ : state) {
        at += std::chrono::minutes{1};
        const int base = i % kBases, entry = i % kEntries;
        store.Record(
            {history.bases[base].string(), {Word(base, entry), "слово " + std::to_string(entry)}, at, Grade::Good});
        ++i;
    }
}
BENCHMARK(BM_RecordOneAnswer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qrv::review
