#include "review/review_store.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace qrv::review {

namespace {

// Names the scheduler the cached states come from; another one replays the log afresh.
constexpr std::string_view kCacheStamp = "FSRS-6 defaults, retention 0.9, at most 36500 days";

// Any change to the log or to the cache leaves the cache without its stamp, and so stale: Record and the
// rebuild stamp it again in the same transaction, a change by any other hand does not.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS review_log (
  base TEXT NOT NULL,
  word TEXT NOT NULL,
  translation TEXT NOT NULL,
  reviewed_at TEXT NOT NULL,
  grade INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS card_cache (
  base TEXT NOT NULL,
  word TEXT NOT NULL,
  translation TEXT NOT NULL,
  reviews INTEGER NOT NULL,
  stability REAL NOT NULL,
  difficulty REAL NOT NULL,
  last_review INTEGER NOT NULL,
  interval_days INTEGER NOT NULL,
  due INTEGER NOT NULL,
  PRIMARY KEY (base, word, translation)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS card_cache_stamp (scheduler TEXT NOT NULL);
CREATE TRIGGER IF NOT EXISTS review_log_inserted AFTER INSERT ON review_log BEGIN DELETE FROM card_cache_stamp; END;
CREATE TRIGGER IF NOT EXISTS review_log_updated AFTER UPDATE ON review_log BEGIN DELETE FROM card_cache_stamp; END;
CREATE TRIGGER IF NOT EXISTS review_log_deleted AFTER DELETE ON review_log BEGIN DELETE FROM card_cache_stamp; END;
CREATE TRIGGER IF NOT EXISTS card_cache_inserted AFTER INSERT ON card_cache BEGIN DELETE FROM card_cache_stamp; END;
CREATE TRIGGER IF NOT EXISTS card_cache_updated AFTER UPDATE ON card_cache BEGIN DELETE FROM card_cache_stamp; END;
CREATE TRIGGER IF NOT EXISTS card_cache_deleted AFTER DELETE ON card_cache BEGIN DELETE FROM card_cache_stamp; END;
)";

// Every table the review has ever made, with its columns: a database holding anything else is another
// program's. due_files held the due bases written before the plug-ins kept one ledger of them.
const struct {
    std::string_view table;
    std::vector<std::string_view> columns;
} kTables[] = {
    {"review_log", {"base", "word", "translation", "reviewed_at", "grade"}},
    {"card_cache",
     {"base", "word", "translation", "reviews", "stability", "difficulty", "last_review", "interval_days", "due"}},
    {"card_cache_stamp", {"scheduler"}},
    {"due_files", {"path", "base", "bytes"}},
};
constexpr std::string_view kTriggers[] = {"review_log_inserted",  "review_log_updated",  "review_log_deleted",
                                          "card_cache_inserted", "card_cache_updated", "card_cache_deleted"};

int64_t EpochSeconds(Seconds time) {
    return time.time_since_epoch().count();
}

Seconds FromEpoch(int64_t seconds) {
    return Seconds{std::chrono::seconds{seconds}};
}

CardState CardFromRow(const Statement& row, int first) {
    CardState card;
    card.reviews = static_cast<int>(row.Int(first));
    card.stability = row.Real(first + 1);
    card.difficulty = row.Real(first + 2);
    card.last_review = FromEpoch(row.Int(first + 3));
    card.interval_days = static_cast<int>(row.Int(first + 4));
    card.due = FromEpoch(row.Int(first + 5));
    return card;
}

std::optional<Grade> GradeOf(int64_t value) {
    if (value < 1 || value > 4) return std::nullopt;
    return static_cast<Grade>(value);
}

}  // namespace

ReviewStore::ReviewStore(const SqliteApi& api, const std::filesystem::path& file) : db_(api, file, kBusyMs) {
    RefuseAnotherLayout();
    // WAL with a sync at every commit: a commit that returned is on the disk, and a write cut short leaves
    // the database as it was before it. Each commit is checkpointed at once, so that review.sqlite alone
    // holds every answer whatever becomes of the program: a copy of it is a whole backup.
    db_.Execute("PRAGMA journal_mode=WAL");
    db_.Execute("PRAGMA synchronous=FULL");
    db_.Execute("PRAGMA wal_autocheckpoint=1");
    CreateSchema();
}

namespace {

std::vector<std::string> ColumnsOf(Database& db, std::string_view table) {
    Statement info = db.Prepare("SELECT name FROM pragma_table_info(?) ORDER BY cid");
    info.Bind(1, table);
    std::vector<std::string> columns;
    while (info.Step()) columns.push_back(info.Text(0));
    return columns;
}

bool IsOurTable(Database& db, std::string_view name) {
    for (const auto& known : kTables) {
        if (known.table != name) continue;
        const std::vector<std::string> columns = ColumnsOf(db, name);
        return std::equal(columns.begin(), columns.end(), known.columns.begin(), known.columns.end());
    }
    return false;
}

bool IsOurs(Database& db, std::string_view type, std::string_view name) {
    if (name.starts_with("sqlite_")) return true;  // SQLite's own: its indexes of keys, its statistics
    if (type == "table") return IsOurTable(db, name);
    if (type == "trigger") return std::find(std::begin(kTriggers), std::end(kTriggers), name) != std::end(kTriggers);
    return false;
}

}  // namespace

// Looked at before anything is written, so that another program's database of that name stays as it was.
void ReviewStore::RefuseAnotherLayout() {
    Statement objects = db_.Prepare("SELECT type, name FROM sqlite_master");
    while (objects.Step()) {
        if (!IsOurs(db_, objects.Text(0), objects.Text(1))) throw AnotherLayout("a table or index of another program");
    }
}

// A cache table dropped by hand comes back empty, and without a stamp.
void ReviewStore::CreateSchema() {
    Database::Transaction transaction(db_);
    const bool hadCache =
        db_.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'card_cache'").Step();
    db_.Execute(kSchema);
    if (!hadCache) db_.Execute("DELETE FROM card_cache_stamp");
    transaction.Commit();
}

bool ReviewStore::CacheIsCurrent() {
    Statement stamp = db_.Prepare("SELECT scheduler FROM card_cache_stamp");
    int rows = 0;
    bool current = false;
    while (stamp.Step()) {
        ++rows;
        current = stamp.Text(0) == kCacheStamp;
    }
    return rows == 1 && current;
}

void ReviewStore::EnsureCache() {
    if (CacheIsCurrent()) return;
    Database::Transaction transaction(db_);
    if (!CacheIsCurrent()) RebuildCache();
    transaction.Commit();
}

// Replays the log in the order it was written, as Record applied it.
void ReviewStore::RebuildCache() {
    std::map<std::tuple<std::string, std::string, std::string>, CardState> cards;
    Statement log = db_.Prepare("SELECT base, word, translation, reviewed_at, grade FROM review_log ORDER BY rowid");
    while (log.Step()) {
        const std::optional<Seconds> at = ParseUtcTime(log.Text(3));
        const std::optional<Grade> grade = GradeOf(log.Int(4));
        if (!at || !grade) continue;  // a line written by hand that no scheduler can read
        CardState& card = cards[{log.Text(0), log.Text(1), log.Text(2)}];
        card = scheduler_.Review(card, *at, *grade);
    }
    db_.Execute("DELETE FROM card_cache");
    Statement store = StoreCardStatement();
    for (const auto& [key, card] : cards)
        StoreCard(store, std::get<0>(key), {std::get<1>(key), std::get<2>(key)}, card);
    StampCache();
}

void ReviewStore::StampCache() {
    db_.Execute("DELETE FROM card_cache_stamp");
    db_.Prepare("INSERT INTO card_cache_stamp (scheduler) VALUES (?)").Bind(1, kCacheStamp).Run();
}

void ReviewStore::Record(const Answer& answer) {
    Database::Transaction transaction(db_);
    if (!CacheIsCurrent()) RebuildCache();
    db_.Prepare("INSERT INTO review_log (base, word, translation, reviewed_at, grade) VALUES (?, ?, ?, ?, ?)")
        .Bind(1, answer.base)
        .Bind(2, answer.entry.word)
        .Bind(3, answer.entry.translation)
        .Bind(4, FormatUtcTime(answer.at))
        .Bind(5, int64_t{static_cast<int>(answer.grade)})
        .Run();
    const CardState card = scheduler_.Review(CachedCard(answer.base, answer.entry), answer.at, answer.grade);
    Statement store = StoreCardStatement();
    StoreCard(store, answer.base, answer.entry, card);
    StampCache();
    transaction.Commit();
}

CardState ReviewStore::CachedCard(const std::string& base, const EntryKey& entry) {
    Statement query = db_.Prepare(
        "SELECT reviews, stability, difficulty, last_review, interval_days, due FROM card_cache "
        "WHERE base = ? AND word = ? AND translation = ?");
    query.Bind(1, base).Bind(2, entry.word).Bind(3, entry.translation);
    return query.Step() ? CardFromRow(query, 0) : CardState{};
}

Statement ReviewStore::StoreCardStatement() {
    return db_.Prepare(
        "INSERT INTO card_cache (base, word, translation, reviews, stability, difficulty, last_review, "
        "interval_days, due) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) "
        "ON CONFLICT (base, word, translation) DO UPDATE SET reviews = ?4, stability = ?5, difficulty = ?6, "
        "last_review = ?7, interval_days = ?8, due = ?9");
}

void ReviewStore::StoreCard(Statement& store, const std::string& base, const EntryKey& entry, const CardState& card) {
    store.Bind(1, base)
        .Bind(2, entry.word)
        .Bind(3, entry.translation)
        .Bind(4, int64_t{card.reviews})
        .Bind(5, card.stability)
        .Bind(6, card.difficulty)
        .Bind(7, EpochSeconds(card.last_review))
        .Bind(8, int64_t{card.interval_days})
        .Bind(9, EpochSeconds(card.due))
        .Run();
    store.Reset();
}

CardsByEntry ReviewStore::CardsOf(std::string_view base) {
    EnsureCache();
    Statement query = db_.Prepare(
        "SELECT word, translation, reviews, stability, difficulty, last_review, interval_days, due "
        "FROM card_cache WHERE base = ?");
    query.Bind(1, base);
    CardsByEntry cards;
    while (query.Step()) cards.emplace(EntryKey{query.Text(0), query.Text(1)}, CardFromRow(query, 2));
    return cards;
}

std::map<std::string, CardsByEntry> ReviewStore::AllCards() {
    EnsureCache();
    Statement query = db_.Prepare(
        "SELECT base, word, translation, reviews, stability, difficulty, last_review, interval_days, due "
        "FROM card_cache");
    std::map<std::string, CardsByEntry> bases;
    while (query.Step()) bases[query.Text(0)].emplace(EntryKey{query.Text(1), query.Text(2)}, CardFromRow(query, 3));
    return bases;
}

std::optional<std::vector<DueFileRecord>> ReviewStore::EarlierDueFiles() {
    if (!db_.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'due_files'").Step())
        return std::nullopt;
    std::vector<DueFileRecord> files;
    Statement query = db_.Prepare("SELECT path, base, bytes FROM due_files");
    while (query.Step()) files.push_back({query.Text(0), query.Text(1), query.Blob(2)});
    return files;
}

void ReviewStore::DropEarlierDueFiles() {
    db_.Execute("DROP TABLE IF EXISTS due_files");
}

}  // namespace qrv::review
