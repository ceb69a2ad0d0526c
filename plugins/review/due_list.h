#pragma once
#include <optional>
#include <vector>

#include "kit/base_entries.h"
#include "review/review_store.h"

namespace qrv::review {

// The key the log knows an entry of a base by.
EntryKey KeyOf(const kit::BaseEntry& entry);

// The entries of a base whose card is due before `moment`, in base order; an entry written twice, once.
// Entries never reviewed are never due.
std::vector<kit::BaseEntry> DueEntries(const std::vector<kit::BaseEntry>& entries, const CardsByEntry& cards,
                                         Seconds moment);

// The cards of the entries a base still holds (the log may know entries since edited away), each once.
std::vector<CardState> CardsInBase(const std::vector<kit::BaseEntry>& entries, const CardsByEntry& cards);
std::vector<CardState> AllCardsOf(const CardsByEntry& cards);

// How many cards fall due by local days from `now`: by the end of today (overdue ones included), during
// tomorrow, and by the end of the 7th and of the 30th day (today being the first).
struct DueOutlook {
    int today = 0, tomorrow = 0, week = 0, month = 0;
    bool operator==(const DueOutlook&) const = default;
};
DueOutlook Outlook(const std::vector<CardState>& cards, Seconds now);

// The first local day after today on which cards fall due, and how many fall due that day.
struct NextDue {
    int daysFromToday = 0;
    Seconds dayStart{};
    int cards = 0;
};
std::optional<NextDue> NextDueAfterToday(const std::vector<CardState>& cards, Seconds now);

}  // namespace qrv::review
