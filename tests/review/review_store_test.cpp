/*
 * Tests ReviewStore, which appends each answer as a row of review_log in an SQLite file and keeps
 * card states for each base that must equal that log replayed through Scheduler. ReplayedLog reads
 * the rows on a separate connection and replays them on its own, so AllCards can be compared with
 * it field by field. Each test works in its own temporary folder. The cases cover the row contents
 * and WAL mode, changes made to the log or the cache from outside the store, a file that is not a
 * database, a SQLite library that cannot be loaded, and a recording process killed at random
 * moments.
 */
#include "review/review_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>

#include "review_support.h"

namespace qrv::review {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, on tmpfs where there is one.
struct TemporaryFolder {
    TemporaryFolder() {
        // mkdtemp fills in the trailing XXXXXX in place and creates the folder, hence
        // pattern.data(). Throwing stops the test rather than letting it share a folder.
        std::string pattern = (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/qrv_review_XXXXXX");
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        path = pattern;
    }
    // Removes the folder with everything in it, including the WAL side files.
    ~TemporaryFolder() { fs::remove_all(path); }
    fs::path path;
};

Seconds At(const char* text) {
    return *ParseUtcTime(text);
}

// Binary mode so the bytes compare exactly with what was written.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    // Splits at every tab and keeps empty cells: "a\t\tb" gives "a", "" and "b". The last cell is
    // taken when find gives npos, because substr then takes the rest of the row.
    for (size_t start = 0;;) {
        const size_t tab = row.find('\t', start);
        cells.push_back(row.substr(start, tab - start));
        if (tab == std::string::npos) return cells;
        start = tab + 1;
    }
}

// The card states the log says, replayed from its rows as another program would read them.
std::map<std::string, CardsByEntry> ReplayedLog(const fs::path& database) {
    // Grouped by base, then by (word, translation), in rowid order, which is the order the rows
    // were inserted.
    std::map<std::string, std::map<EntryKey, std::vector<Review>>> histories;
    for (const std::string& row :
         test::Rows(database, "SELECT base, word, translation, reviewed_at, grade FROM review_log ORDER BY rowid", 5)) {
        const std::vector<std::string> cells = Cells(row);
        const std::optional<Seconds> at = ParseUtcTime(cells[3]);
        const int grade = std::stoi(cells[4]);
        // Skips rows such as 'yesterday' or grade 7, as the store must when it replays the log.
        if (!at || grade < 1 || grade > 4) continue;  // no scheduler can read it
        histories[cells[0]][{cells[1], cells[2]}].push_back({*at, static_cast<Grade>(grade)});
    }
    const Scheduler scheduler;
    std::map<std::string, CardsByEntry> cards;
    for (const auto& [base, entries] : histories)
        for (const auto& [entry, history] : entries) cards[base][entry] = scheduler.Replay(history);
    return cards;
}

void ExpectSameCards(const CardsByEntry& actual, const CardsByEntry& expected) {
    // With equal sizes and every expected entry found, both hold the same entries.
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [entry, card] : expected) {
        SCOPED_TRACE(entry.word);
        const auto found = actual.find(entry);
        ASSERT_NE(found, actual.end());
        EXPECT_EQ(found->second.reviews, card.reviews);
        EXPECT_EQ(found->second.stability, card.stability);
        EXPECT_EQ(found->second.difficulty, card.difficulty);
        EXPECT_EQ(found->second.last_review, card.last_review);
        EXPECT_EQ(found->second.interval_days, card.interval_days);
        EXPECT_EQ(found->second.due, card.due);
    }
}

void ExpectCacheIsTheReplayedLog(ReviewStore& store, const fs::path& database) {
    const auto expected = ReplayedLog(database);
    const auto actual = store.AllCards();
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [base, cards] : expected) ExpectSameCards(actual.at(base), cards);
}

// The paths serve only as keys for bases; no files are read from them.
constexpr const char* kVerbs = "/home/learner/Bases/verbs.qrv";
constexpr const char* kNouns = "/home/learner/Bases/nouns.qrv";

// Two bases, an entry in both, Again and Good, days apart and the same day.
void RecordSomeAnswers(ReviewStore& store) {
    store.Record({kVerbs, {"go", "идти"}, At("2026-01-05T08:00:00Z"), Grade::Good});
    store.Record({kVerbs, {"see", "видеть"}, At("2026-01-05T08:00:05Z"), Grade::Again});
    store.Record({kNouns, {"go", "идти"}, At("2026-01-05T09:00:00Z"), Grade::Again});
    store.Record({kVerbs, {"see", "видеть"}, At("2026-01-06T07:59:00Z"), Grade::Good});
    store.Record({kVerbs, {"go", "идти"}, At("2026-01-08T08:00:00Z"), Grade::Good});
    store.Record({kVerbs, {"go", "идти"}, At("2026-01-08T18:30:00Z"), Grade::Again});
}

TEST(ReviewStore, EachAnswerIsOneRowOfTheLogAndTheFileIsInWalMode) {
    TemporaryFolder folder;
    const fs::path file = folder.path / "review.sqlite";
    {
        // The inner scope closes the store before its rows are read through another connection.
        ReviewStore store(test::Sqlite(), file);
        RecordSomeAnswers(store);
    }
    const std::vector<std::string> expected = {
        "/home/learner/Bases/verbs.qrv\tgo\tидти\t2026-01-05T08:00:00Z\t3",
        "/home/learner/Bases/verbs.qrv\tsee\tвидеть\t2026-01-05T08:00:05Z\t1",
        "/home/learner/Bases/nouns.qrv\tgo\tидти\t2026-01-05T09:00:00Z\t1",
        "/home/learner/Bases/verbs.qrv\tsee\tвидеть\t2026-01-06T07:59:00Z\t3",
        "/home/learner/Bases/verbs.qrv\tgo\tидти\t2026-01-08T08:00:00Z\t3",
        "/home/learner/Bases/verbs.qrv\tgo\tидти\t2026-01-08T18:30:00Z\t1",
    };
    EXPECT_EQ(test::Rows(file, "SELECT base, word, translation, reviewed_at, grade FROM review_log ORDER BY rowid", 5),
              expected);
    EXPECT_EQ(test::Rows(file, "PRAGMA journal_mode", 1), std::vector<std::string>{"wal"});
}

TEST(ReviewStore, CardStatesAreTheLogReplayed) {
    TemporaryFolder folder;
    const fs::path file = folder.path / "review.sqlite";
    ReviewStore store(test::Sqlite(), file);
    RecordSomeAnswers(store);
    ExpectCacheIsTheReplayedLog(store, file);
    // Verbs holds two entries, go and see, and go was answered three times. A base with no answers
    // gives an empty map.
    const CardsByEntry verbs = store.CardsOf(kVerbs);
    ASSERT_EQ(verbs.size(), 2u);
    EXPECT_EQ(verbs.at({"go", "идти"}).reviews, 3);
    EXPECT_TRUE(store.CardsOf("/home/learner/Bases/other.qrv").empty());
}

// The log is the truth: whatever else changes it, or the cache, the states are replayed from it again.
TEST(ReviewStore, ChangesByAnyOtherHandAreReplayedFromTheLog) {
    const char* changes[] = {
        "DELETE FROM review_log WHERE rowid = 2",
        "UPDATE review_log SET grade = 1 WHERE rowid = 1",
        "INSERT INTO review_log VALUES ('/home/learner/Bases/verbs.qrv', 'go', 'идти', '2026-01-20T08:00:00Z', 3)",
        "INSERT INTO review_log VALUES ('/home/learner/Bases/verbs.qrv', 'go', 'идти', 'yesterday', 7)",
        "DELETE FROM card_cache",
        "UPDATE card_cache SET due = 0",
        "DROP TABLE card_cache",
        "DELETE FROM card_cache_stamp",
        "UPDATE card_cache_stamp SET scheduler = 'SM-2'",
    };
    // Each change runs on a fresh file after the store is closed. The changes delete, alter or add
    // log rows, including one no scheduler can read, empty or corrupt the cache, drop its table,
    // or clear or alter the stamp row. A new store must still show the log replayed.
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        TemporaryFolder folder;
        const fs::path file = folder.path / "review.sqlite";
        {
            ReviewStore store(test::Sqlite(), file);
            RecordSomeAnswers(store);
        }
        Database(test::Sqlite(), file, 1000).Execute(change);
        ReviewStore store(test::Sqlite(), file);
        ExpectCacheIsTheReplayedLog(store, file);
        // And an answer recorded after the change goes on from the replayed state.
        store.Record({kVerbs, {"go", "идти"}, At("2026-02-01T08:00:00Z"), Grade::Good});
        ExpectCacheIsTheReplayedLog(store, file);
    }
}

TEST(ReviewStore, AFileThatIsNoDatabaseIsRefusedAndLeftAsItWas) {
    TemporaryFolder folder;
    const fs::path file = folder.path / "review.sqlite";
    std::string garbage;
    for (int i = 0; i < 200; ++i) garbage += "not a database, line " + std::to_string(i) + "\n";
    std::ofstream(file, std::ios::binary) << garbage;
    // Opening must throw, and the file's bytes must be unchanged, so it was neither overwritten
    // nor cut short.
    EXPECT_THROW(ReviewStore(test::Sqlite(), file), SqliteError);
    EXPECT_EQ(ReadBytes(file), garbage);
}

TEST(SqliteLibrary, ALibraryThatCannotBeLoadedIsReportedWithTheReason) {
    std::string reason;
    // A name that cannot be loaded gives null, and the reason names the library. The default load
    // must succeed, and its reason is printed if it does not.
    EXPECT_EQ(LoadSqlite(reason, "libqrv-no-such-sqlite.so.0"), nullptr);
    EXPECT_NE(reason.find("libqrv-no-such-sqlite.so.0"), std::string::npos) << reason;
    EXPECT_NE(LoadSqlite(reason), nullptr) << reason;
}

// Records answers until killed, and tells the parent through `done` after each one that Record returned.
[[noreturn]] void RecordForever(const fs::path& file, int done, int first) {
    try {
        ReviewStore store(test::Sqlite(), file);
        const Seconds start = At("2026-01-05T08:00:00Z");
        // Answer i is dated i hours after start across seven words. The caller passes first past
        // the rows already stored, so each new answer is later than any earlier one.
        for (int i = first;; ++i) {
            store.Record({kVerbs,
                          {"word " + std::to_string(i % 7), "слово"},
                          start + std::chrono::hours(i),
                          i % 3 ? Grade::Good : Grade::Again});
            // Exit codes 4 for a failed pipe write and 3 for any exception let the parent tell a
            // failure of the recorder from the kill.
            if (::write(done, "r", 1) != 1) std::_Exit(4);
        }
    } catch (...) {
        std::_Exit(3);
    }
}

TEST(ReviewStore, AKillWhileRecordingLosesAtMostTheAnswerBeingWritten) {
    TemporaryFolder folder;
    const fs::path file = folder.path / "review.sqlite";
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> answersBeforeKill(1, 40);
    std::uniform_int_distribution<int> delayUs(0, 300);
    int acknowledged = 0;
    // Forty rounds: the parent waits for 1 to 40 acknowledgements, lets up to 300 µs pass and
    // sends SIGKILL. The file must then pass integrity_check and hold each acknowledged row, plus
    // at most the one being written.
    for (int kill = 0; kill < 40; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            RecordForever(file, done[1], acknowledged + 1);
        }
        ::close(done[1]);
        char answer = 0;
        // The loop stops early if the pipe reaches its end before enough acknowledgements arrive.
        for (int wanted = answersBeforeKill(random); wanted > 0 && ::read(done[0], &answer, 1) == 1; --wanted)
            ++acknowledged;
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the recorder failed on its own, status " << status;
        while (::read(done[0], &answer, 1) == 1) ++acknowledged;
        ::close(done[0]);

        EXPECT_EQ(test::Rows(file, "PRAGMA integrity_check", 1), std::vector<std::string>{"ok"});
        // Acknowledgements still in the pipe were counted by the loop above, which read until end
        // of file once the child's write end was gone.
        const int rows = std::stoi(test::Rows(file, "SELECT count(*) FROM review_log", 1).at(0));
        ASSERT_GE(rows, acknowledged);
        ASSERT_LE(rows, acknowledged + 1);
        acknowledged = rows;  // an answer written but not yet told counts from now on
        // A store opened after the kill must still equal the log replayed, whatever state the kill
        // left the cache in.
        ReviewStore store(test::Sqlite(), file);
        ExpectCacheIsTheReplayedLog(store, file);
    }
}

}  // namespace
}  // namespace qrv::review
