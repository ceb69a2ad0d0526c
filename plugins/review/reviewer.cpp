#include "review/reviewer.h"

#include <algorithm>
#include <system_error>

#include "kit/clock.h"
#include "kit/local_day.h"
#include "platform/atomic_file.h"
#include "platform/text.h"
#include "review/bar_text.h"
#include "review/due_base.h"
#include "review/review_texts.h"
#include "review/sqlite_library.h"

namespace qrv::review {

namespace {

std::u16string NameOf(const std::filesystem::path& file) {
    return FromStore(file.filename().string());
}

std::u16string Count(int value) {
    return IntToText(value);
}

// Also a link that leads nowhere, or a name that cannot be looked at: neither is the review's to replace.
bool Exists(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found;
}

// A day as the learner reads it: its local date.
std::u16string LocalDate(Seconds dayStart) {
    return FromStore(kit::LocalIsoTime(dayStart).substr(0, 10));
}

}  // namespace

ReviewStore* Reviewer::Store() {
    if (store_ || storeTried_) return store_.get();
    storeTried_ = true;
    std::string reason;
    const SqliteApi* api = LoadSqlite(reason);
    if (!api) {
        problem_ = kit::Format(Text(texts::kNoSqlite), {FromStore(reason)});
        failureSaid_ = true;
        host_.ShowText(Text(texts::kBarNoSqlite), QRV_COLOR_RED);
        return nullptr;
    }
    try {
        store_ = std::make_unique<ReviewStore>(*api, host_.PluginsFolder() / kDatabaseFile);
    } catch (const SqliteError& error) {
        StoreFailed(error.what());
    }
    return store_.get();
}

void Reviewer::StoreFailed(const std::string& reason) {
    problem_ = kit::Format(Text(texts::kStoreFailed), {FromStore(kDatabaseFile), FromStore(reason)});
    if (failureSaid_) return;
    failureSaid_ = true;
    host_.ShowText(BarText(Text(texts::kBarStoreFailed), FromStore(kDatabaseFile)), QRV_COLOR_RED);
}

template <class Work>
bool Reviewer::Guarded(Work work) {
    try {
        work();
        return true;
    } catch (const SqliteError& error) {
        StoreFailed(error.what());
        return false;
    }
}

void Reviewer::Answered(const kit::AnsweredEntry& entry) {
    ReviewStore* store = Store();
    if (!store) return;
    Guarded([&] {
        std::string base = ToStore(entry.basePath);
        if (auto due = store->DueFile(base)) base = std::move(due->base);
        store->Record({std::move(base),
                       {ToStore(entry.word), ToStore(entry.translation)},
                       kit::Now(),
                       entry.WrongAtLeastOnce() ? Grade::Again : Grade::Good});
    });
}

void Reviewer::BaseOpened(const std::u16string& basePath) {
    ReviewStore* store = Store();
    if (!store) return;
    Guarded([&] {
        const std::string base = ToStore(basePath);
        if (const auto due = store->DueFile(base)) {
            if (ReadSmallFile(base) == due->bytes) {
                host_.ShowText(BarText(Text(texts::kBarReviewing), NameOf(due->base)), QRV_COLOR_BLUE);
                return;
            }
            store->ForgetDueFile(base);  // made into a base of its own since: its answers are its own
        }
        const auto entries = ReadBaseEntriesOf(base);
        if (!entries) return;
        const CardsByEntry cards = store->CardsOf(base);
        const DueBaseResult result = RefreshDueBase(base, *entries, cards);
        const bool trouble =
            result.kind != DueBaseResult::Kind::Saved && result.kind != DueBaseResult::Kind::NothingDue;
        host_.ShowText(BarNotice(result, CardsInBase(*entries, cards)), trouble ? QRV_COLOR_RED : QRV_COLOR_BLUE);
    });
}

// A file the review may replace or remove: none there yet, or one that holds what the review wrote there
// last or is about to write, so that nothing of a learner's own file of that name is ever lost.
bool Reviewer::MayReplace(const std::filesystem::path& file, const std::string& bytes) {
    if (!Exists(file)) return true;
    const std::optional<std::string> now = ReadSmallFile(file);
    if (!now) return false;
    if (*now == bytes) return true;
    const std::optional<DueFileRecord> written = store_->DueFile(file.string());
    return written && written->bytes == *now;
}

DueBaseResult Reviewer::RefreshDueBase(const std::string& base, const std::vector<DecodedBaseEntry>& entries,
                                       const CardsByEntry& cards) {
    DueBaseResult result;
    result.file = DueBasePath(base);
    const std::vector<DecodedBaseEntry> due = DueEntries(entries, cards, kit::StartOfLocalDay(kit::Now(), 1));
    result.entries = static_cast<int>(due.size());
    if (due.empty()) {
        if (!Exists(result.file) || !MayReplace(result.file, {})) return result;
        std::error_code error;
        if (!std::filesystem::remove(result.file, error) && error) {
            result.kind = DueBaseResult::Kind::RemoveFailed;
            result.reason = error.message();
            return result;
        }
        store_->ForgetDueFile(result.file.string());
        return result;
    }
    const std::string bytes = DueBaseBytes(due);
    if (!MayReplace(result.file, bytes)) {
        result.kind = DueBaseResult::Kind::NotOurs;
        return result;
    }
    if (const auto failure = WriteFileAtomically(result.file, bytes)) {
        result.kind = DueBaseResult::Kind::Failed;
        result.reason = *failure;
        return result;
    }
    store_->NoteDueFile(result.file.string(), base, bytes);
    result.kind = DueBaseResult::Kind::Saved;
    return result;
}

// Keeps the whole story of a trouble for the options window.
std::u16string Reviewer::BarNotice(const DueBaseResult& result, const std::vector<CardState>& cards) {
    const std::u16string fileName = NameOf(result.file), reason = FromStore(result.reason);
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
            const std::vector<CardState> counted = entries ? CardsInBase(*entries, cards) : AllCardsOf(cards);
            outlooks.push_back({base, entries.has_value(), Outlook(counted, now)});
        }
    });
    std::stable_sort(outlooks.begin(), outlooks.end(), [](const BaseOutlook& a, const BaseOutlook& b) {
        const std::u16string nameA = NameOf(a.base), nameB = NameOf(b.base);
        return std::lexicographical_compare(nameA.begin(), nameA.end(), nameB.begin(), nameB.end(),
                                            [](char16_t x, char16_t y) { return FoldCase(x) < FoldCase(y); });
    });
    return outlooks;
}

std::optional<std::u16string> Reviewer::OpenDueBase(const std::string& base) {
    ReviewStore* store = Store();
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
        BarNotice(result, CardsInBase(*entries, cards));  // for the trouble it keeps
        if (result.kind == DueBaseResult::Kind::Saved)
            host_.OpenBase(result.file);
        else if (result.kind == DueBaseResult::Kind::NothingDue)
            problem = kit::Format(Text(texts::kNothingDue), {NameOf(base)});
        else
            problem = fileProblem_;
    });
    return done ? problem : problem_;
}

}  // namespace qrv::review
