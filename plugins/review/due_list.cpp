/*
 * Selects and counts review cards for a base's entries. Entries are matched to cards by their
 * UTF-8 word and translation pair. DueEntries and CardsInBase keep only the first entry of each
 * pair, and Outlook and NextDueAfterToday count cards against local-day starts from
 * kit::StartOfLocalDay.
 */
#include "review/due_list.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "kit/local_day.h"
#include "kit/text_conversion.h"

namespace qrv::review {

EntryKey KeyOf(const kit::BaseEntry& entry) {
    return {kit::Utf8(entry.word), kit::Utf8(entry.translation)};
}

std::vector<kit::BaseEntry> DueEntries(const std::vector<kit::BaseEntry>& entries, const CardsByEntry& cards,
                                         Seconds moment) {
    std::vector<kit::BaseEntry> due;
    std::set<EntryKey> taken;
    for (const kit::BaseEntry& entry : entries) {
        EntryKey key = KeyOf(entry);
        const auto card = cards.find(key);
        // Entries without a card, never reviewed, are skipped like those not yet due.
        if (card == cards.end() || !IsDueBefore(card->second, moment)) continue;
        // insert fails for a key already taken, so a duplicate entry adds nothing.
        if (taken.insert(std::move(key)).second) due.push_back(entry);
    }
    return due;
}

std::vector<CardState> CardsInBase(const std::vector<kit::BaseEntry>& entries, const CardsByEntry& cards) {
    std::vector<CardState> found;
    std::set<EntryKey> taken;
    for (const kit::BaseEntry& entry : entries) {
        EntryKey key = KeyOf(entry);
        const auto card = cards.find(key);
        if (card != cards.end() && taken.insert(std::move(key)).second) found.push_back(card->second);
    }
    return found;
}

std::vector<CardState> AllCardsOf(const CardsByEntry& cards) {
    std::vector<CardState> all;
    for (const auto& [key, card] : cards) all.push_back(card);
    return all;
}

DueOutlook Outlook(const std::vector<CardState>& cards, Seconds now) {
    const Seconds tomorrow = kit::StartOfLocalDay(now, 1), dayAfter = kit::StartOfLocalDay(now, 2);
    const Seconds afterWeek = kit::StartOfLocalDay(now, 7), afterMonth = kit::StartOfLocalDay(now, 30);
    DueOutlook outlook;
    for (const CardState& card : cards) {
        outlook.today += IsDueBefore(card, tomorrow);
        // Only cards due from the start of tomorrow up to the start of the day after count here.
        outlook.tomorrow += IsDueBefore(card, dayAfter) && !IsDueBefore(card, tomorrow);
        // Week and month are cumulative, counting overdue cards and today's as well.
        outlook.week += IsDueBefore(card, afterWeek);
        outlook.month += IsDueBefore(card, afterMonth);
    }
    return outlook;
}

std::optional<NextDue> NextDueAfterToday(const std::vector<CardState>& cards, Seconds now) {
    const Seconds tomorrow = kit::StartOfLocalDay(now, 1);
    std::optional<Seconds> first;
    for (const CardState& card : cards)
        if (!card.IsNew() && card.due >= tomorrow && (!first || card.due < *first)) first = card.due;
    if (!first) return std::nullopt;
    NextDue next;
    next.dayStart = kit::StartOfLocalDay(*first, 0);
    const Seconds dayEnd = kit::StartOfLocalDay(*first, 1);
    // Days of 23 or 25 hours round to whole days.
    next.daysFromToday =
        static_cast<int>(std::lround((next.dayStart - kit::StartOfLocalDay(now, 0)).count() / 86400.0));
    next.cards = static_cast<int>(std::count_if(cards.begin(), cards.end(), [&](const CardState& c) {
        // Counts the cards falling due within that whole local day, not only at the first time
        // found.
        return c.due >= next.dayStart && c.due < dayEnd && !c.IsNew();
    }));
    return next;
}

}  // namespace qrv::review
