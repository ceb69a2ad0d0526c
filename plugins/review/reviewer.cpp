/*
 * Records each checked answer and keeps each base's due base current, opening the SQLite store
 * only at first need through Store(), which loads the library, opens the database and moves
 * earlier due-file records into the companion ledger. Every later database call runs inside
 * Guarded, which turns a SqliteError into a kept problem and a single red bar message, and clears
 * that state on success so that a later failure is shown again. BaseOpened and OpenDueBase both go
 * through RefreshDueBase, which writes or removes the due file through the ledger, and BarNotice,
 * which turns the outcome into bar text and keeps fileProblem_ for the options window. Outlooks
 * lists every base of the history, sorted by file name without regard to case.
 */
#include "review/reviewer.h"

#include <algorithm>
#include <system_error>

#include "kit/clock.h"
#include "kit/companion_base.h"
#include "kit/local_day.h"
#include "kit/text_conversion.h"
#include "review/bar_text.h"
#include "review/due_base.h"
#include "review/review_texts.h"
#include "review/sqlite_library.h"

namespace qrv::review {

namespace {

std::u16string NameOf(const std::filesystem::path& file) {
    return kit::Utf16(file.filename().string());
}

std::u16string Count(int value) {
    return kit::Decimal(value);
}

// A day as the learner reads it: its local date.
std::u16string LocalDate(Seconds dayStart) {
    // The first ten characters of an ISO time are its YYYY-MM-DD date part.
    return kit::Utf16(kit::LocalIsoTime(dayStart).substr(0, 10));
}

}  // namespace

ReviewStore* Reviewer::Store() {
    // Once a store is open, or SQLite is known to be missing, this returns at once; noSqlite_
    // keeps the run quiet from then on. A database that failed to open leaves store_ null without
    // setting noSqlite_, so the next call tries again.
    if (store_ || noSqlite_) return store_.get();
    std::string reason;
    const SqliteApi* api = LoadSqlite(reason);
    if (!api) {
        noSqlite_ = true;
        StoreFailed(kit::Format(Text(texts::kNoSqlite), {kit::Utf16(reason)}), std::u16string(Text(texts::kBarNoSqlite)));
        return nullptr;
    }
    // OpenStore leaves store_ null when it fails, so the caller then gets null.
    OpenStore(*api);
    return store_.get();
}

void Reviewer::OpenStore(const SqliteApi& api) {
    const std::u16string file = kit::Utf16(kDatabaseFile);
    try {
        store_ = std::make_unique<ReviewStore>(api, host_.PluginsFolder() / kDatabaseFile);
        // Called inside the try, so a SqliteError while taking over the earlier records also drops
        // the store and is reported like a failed open.
        TakeOverEarlierDueFiles();
    } catch (const AnotherLayout&) {
        // The file holds another layout; the store is dropped so that nothing is written into it.
        store_.reset();
        StoreFailed(kit::Format(Text(texts::kAnotherLayout), {file}), BarText(Text(texts::kBarNotReplaced), file));
    } catch (const SqliteError& error) {
        store_.reset();
        StoreFailed(kit::Format(Text(texts::kStoreFailed), {file, kit::Utf16(error.what())}),
                    BarText(Text(texts::kBarStoreFailed), file));
    }
}

// The due bases an earlier version recorded in the database go to the ledger every plug-in keeps, so
// that they stay the review's.
void Reviewer::TakeOverEarlierDueFiles() {
    const std::optional<std::vector<DueFileRecord>> files = store_->EarlierDueFiles();
    // No earlier records means there is nothing to take over.
    if (!files) return;
    for (const DueFileRecord& file : *files) Companions().Adopt(file.path, file.base, file.bytes);
    // Dropped only after every record was adopted, so a throw partway leaves the records for the
    // next open.
    store_->DropEarlierDueFiles();
}

void Reviewer::StoreFailed(std::u16string problem, std::u16string barText) {
    problem_ = std::move(problem);
    // The problem text is refreshed on every failure, but the bar speaks only on the first failure
    // since the last success.
    if (failing_) return;
    failing_ = true;
    host_.ShowText(barText, QRV_COLOR_RED);
}

void Reviewer::StoreWorked() {
    failing_ = false;
    problem_.clear();
}

template <class Work>
bool Reviewer::Guarded(Work work) {
    try {
        work();
        // Reached only when work returned without throwing; clearing failing_ lets the next
        // failure reach the bar again. Exceptions other than SqliteError pass through.
        StoreWorked();
        return true;
    } catch (const SqliteError& error) {
        StoreFailed(kit::Format(Text(texts::kStoreFailed), {kit::Utf16(kDatabaseFile), kit::Utf16(error.what())}),
                    BarText(Text(texts::kBarStoreFailed), kit::Utf16(kDatabaseFile)));
        return false;
    }
}

kit::CompanionFiles& Reviewer::Companions() {
    // The ledger is made on first use, in the plug-ins folder, and kept for the run.
    if (!companions_) companions_.emplace(host_.PluginsFolder() / kit::kCompanionLedgerFile);
    return *companions_;
}

void Reviewer::Answered(const kit::AnsweredEntry& entry, Grade grade) {
    ReviewStore* store = Store();
    if (!store) return;
    Guarded([&] {
        const std::filesystem::path base(kit::Utf8(entry.basePath));
        // An answer given in a companion base is recorded under the base it came from; an ordinary
        // base has no origin and is recorded under its own path.
        store->Record({Companions().OriginOf(base).value_or(base).string(),
                       {kit::Utf8(entry.word), kit::Utf8(entry.translation)},
                       kit::Now(),
                       grade});
    });
}

void Reviewer::BaseOpened(const std::u16string& basePath) {
    const std::string base = kit::Utf8(basePath);
    // Opening a companion, such as the due base itself, only names its origin in the bar; no due
    // base is made of it.
    if (const auto origin = Companions().OriginOf(base)) {
        host_.ShowText(BarText(Text(texts::kBarReviewing), NameOf(*origin)), QRV_COLOR_BLUE);
        return;
    }
    if (kit::NamedOrigin(base)) return;  // a learner's own base named as a companion gets none of its own
    ReviewStore* store = Store();
    if (!store) return;
    Guarded([&] {
        const auto entries = ReadBaseEntriesOf(base);
        // An unreadable base shows nothing in the bar; the call still counts as a success of the
        // store.
        if (!entries) return;
        const CardsByEntry cards = store->CardsOf(base);
        const DueBaseResult result = RefreshDueBase(base, *entries, cards);
        // Trouble means NotOurs, Failed or RemoveFailed; these show in red, a saved file or
        // nothing due in blue.
        const bool trouble =
            result.kind != DueBaseResult::Kind::Saved && result.kind != DueBaseResult::Kind::NothingDue;
        host_.ShowText(BarNotice(result, CardsInBase(*entries, cards)), trouble ? QRV_COLOR_RED : QRV_COLOR_BLUE);
    });
}

DueBaseResult Reviewer::RefreshDueBase(const std::string& base, const std::vector<kit::BaseEntry>& entries,
                                       const CardsByEntry& cards) {
    DueBaseResult result;
    result.file = DueBasePath(base);
    // Entries due before the start of the next local day, that is by the end of today, go into the
    // due base.
    const std::vector<kit::BaseEntry> due = DueEntries(entries, cards, kit::StartOfLocalDay(kit::Now(), 1));
    result.entries = static_cast<int>(due.size());
    // Nothing due: a file of that name that is not the review's stays, and is no trouble today.
    const kit::CompanionOutcome outcome =
        due.empty() ? Companions().Remove(result.file) : Companions().Write(result.file, base, DueBaseBytes(due));
    switch (outcome.kind) {
        case kit::CompanionOutcome::Kind::Done:
            result.kind = due.empty() ? DueBaseResult::Kind::NothingDue : DueBaseResult::Kind::Saved;
            break;
        case kit::CompanionOutcome::Kind::NotOurs:
            // A file that is not the review's is left alone when nothing is due, so this is no
            // trouble.
            result.kind = due.empty() ? DueBaseResult::Kind::NothingDue : DueBaseResult::Kind::NotOurs;
            break;
        case kit::CompanionOutcome::Kind::Failed:
            // Failing to remove a stale due base is told apart from failing to write a new one;
            // both keep the system's reason.
            result.kind = due.empty() ? DueBaseResult::Kind::RemoveFailed : DueBaseResult::Kind::Failed;
            result.reason = outcome.reason;
            break;
    }
    return result;
}

// Keeps the whole story of a trouble for the options window.
std::u16string Reviewer::BarNotice(const DueBaseResult& result, const std::vector<CardState>& cards) {
    const std::u16string fileName = NameOf(result.file), reason = kit::Utf16(result.reason);
    // Cleared first, so a saved file or nothing due leaves no stale file problem for Problem().
    fileProblem_.clear();
    switch (result.kind) {
        case DueBaseResult::Kind::Saved: return BarText(Text(texts::kBarDueSaved), fileName, Count(result.entries));
        case DueBaseResult::Kind::NotOurs:
            fileProblem_ = kit::Format(Text(texts::kNotReplaced), {fileName});
            return BarText(Text(texts::kBarNotReplaced), fileName);
        case DueBaseResult::Kind::Failed:
            fileProblem_ = kit::Format(Text(texts::kCannotWrite), {fileName, reason});
            return BarText(Text(texts::kBarCannotWrite), fileName);
        case DueBaseResult::Kind::RemoveFailed:
            fileProblem_ = kit::Format(Text(texts::kCannotRemove), {fileName, reason});
            return BarText(Text(texts::kBarCannotRemove), fileName);
        case DueBaseResult::Kind::NothingDue: break;
    }
    // With nothing due today, the bar tells when the next review falls: one day ahead reads as
    // tomorrow, two or more as the local date, and no later card as not reviewed.
    const std::optional<NextDue> next = NextDueAfterToday(cards, kit::Now());
    if (!next) return std::u16string(Text(texts::kBarNotReviewed));
    const std::u16string day =
        next->daysFromToday == 1 ? std::u16string(Text(texts::kTomorrow)) : LocalDate(next->dayStart);
    return BarText(Text(texts::kBarNextReview), day, Count(next->cards));
}

std::vector<BaseOutlook> Reviewer::Outlooks() {
    std::vector<BaseOutlook> outlooks;
    ReviewStore* store = Store();
    if (!store) return outlooks;
    Guarded([&] {
        const Seconds now = kit::Now();
        for (const auto& [base, cards] : store->AllCards()) {
            const auto entries = ReadBaseEntriesOf(base);
            // A base that cannot be read is still listed, with found false, counting every card
            // its history holds.
            const std::vector<CardState> counted = entries ? CardsInBase(*entries, cards) : AllCardsOf(cards);
            outlooks.push_back({base, entries.has_value(), Outlook(counted, now)});
        }
    });
    // Stable, so bases with the same file name keep the store's order; names compare by folded
    // case, so apple sorts before Banana.
    std::stable_sort(outlooks.begin(), outlooks.end(), [](const BaseOutlook& a, const BaseOutlook& b) {
        const std::u16string nameA = NameOf(a.base), nameB = NameOf(b.base);
        return std::lexicographical_compare(nameA.begin(), nameA.end(), nameB.begin(), nameB.end(),
                                            [](char16_t x, char16_t y) { return kit::FoldCase(x) < kit::FoldCase(y); });
    });
    return outlooks;
}

std::optional<std::u16string> Reviewer::OpenDueBase(const std::string& base) {
    ReviewStore* store = Store();
    // Without a store, the reason it could not be opened is returned.
    if (!store) return problem_;
    std::optional<std::u16string> problem;
    const bool done = Guarded([&] {
        const auto entries = ReadBaseEntriesOf(base);
        if (!entries) {
            problem = kit::Format(Text(texts::kBaseUnreadable), {NameOf(base)});
            return;
        }
        const CardsByEntry cards = store->CardsOf(base);
        const DueBaseResult result = RefreshDueBase(base, *entries, cards);
        // Called only for the fileProblem_ it sets; its bar text is dropped.
        BarNotice(result, CardsInBase(*entries, cards));  // for the trouble it keeps
        if (result.kind == DueBaseResult::Kind::Saved)
            host_.OpenBase(result.file);
        else if (result.kind == DueBaseResult::Kind::NothingDue)
            problem = kit::Format(Text(texts::kNothingDue), {NameOf(base)});
        else
            problem = fileProblem_;
    });
    // When the work threw, Guarded has put the SQLite failure into problem_, which is returned
    // instead.
    return done ? problem : problem_;
}

}  // namespace qrv::review
