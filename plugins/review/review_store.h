#pragma once
#include <compare>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "review/fsrs.h"
#include "review/sqlite_database.h"

namespace qrv::review {

// An entry of a base as its history knows it: editing or reordering a base keeps its history. UTF-8.
struct EntryKey {
    std::string word, translation;
    auto operator<=>(const EntryKey&) const = default;
};

using CardsByEntry = std::map<EntryKey, CardState>;

// One checked answer.
struct Answer {
    std::string base;  // the base's full path, UTF-8
    EntryKey entry;
    Seconds at;
    Grade grade;
};

// A due base the review wrote before the plug-ins kept one ledger of their files: where, the base its
// entries come from, and the bytes it wrote.
struct DueFileRecord {
    std::string path, base, bytes;
};

// review.sqlite holds tables the review did not make: another program's database, left untouched.
class AnotherLayout : public SqliteError {
public:
    using SqliteError::SqliteError;
};

// review.sqlite: the log of every checked answer (table review_log), which is the truth; the card states
// replayed from it (a cache, rebuilt whenever the log was changed by anything but Record); and the due
// bases written. Every change is one transaction, synced to the disk before Record returns, so a kill or a
// power cut loses at most the answer being written and never damages the file. Every failure throws
// SqliteError with SQLite's words (AnotherLayout for another program's database); nothing is changed then.
// Going, it closes the database, which leaves no -wal file behind.
class ReviewStore {
public:
    // Waits this long for another program's lock on the same file (a backup reading it, say).
    static constexpr int kBusyMs = 3000;

    ReviewStore(const SqliteApi& api, const std::filesystem::path& file);

    void Record(const Answer& answer);

    CardsByEntry CardsOf(std::string_view base);
    std::map<std::string, CardsByEntry> AllCards();

    // The due bases an earlier version recorded here, for the ledger to take over; nothing once dropped.
    std::optional<std::vector<DueFileRecord>> EarlierDueFiles();
    void DropEarlierDueFiles();

private:
    void RefuseAnotherLayout();
    void CreateSchema();
    bool CacheIsCurrent();
    void EnsureCache();
    void RebuildCache();
    void StampCache();
    CardState CachedCard(const std::string& base, const EntryKey& entry);
    Statement StoreCardStatement();
    static void StoreCard(Statement& store, const std::string& base, const EntryKey& entry, const CardState& card);

    Database db_;
    Scheduler scheduler_;
};

}  // namespace qrv::review
