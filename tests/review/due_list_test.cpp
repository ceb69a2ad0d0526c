/*
 * Checks how due entries, the outlook and the due base are derived from a base and its cards.
 * DueEntries and CardsInBase match cards to base entries by word and translation. Outlook and
 * NextDueAfterToday count cards by local days under TZ, and DueBasePath and DueBaseBytes name and
 * write the file of due entries.
 */
#include "review/due_list.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "review_support.h"
#include "review/due_base.h"

namespace qrv::review {
namespace {

Seconds At(const char* text) {
    // Dereferences without a check, so every text given must parse.
    return *ParseUtcTime(text);
}

kit::BaseEntry Entry(const char* word, const char* transcription, const char* translation) {
    return {U16(word), U16(transcription), U16(translation)};
}

CardState DueAt(const char* time) {
    // One review marks the card as seen; a default CardState counts as never reviewed.
    CardState card;
    card.reviews = 1;
    card.due = At(time);
    return card;
}

TEST(DueList, DueEntriesComeInBaseOrderOnceEachAndNeverReviewedOnesNever) {
    const std::vector<kit::BaseEntry> base = {
        Entry("go", "[ɡəʊ]", "идти"),      Entry("see", "[siː]", "видеть"),  Entry("take", "[teɪk]", "брать"),
        Entry("go", "[ɡəʊ]", "идти"),      Entry("give", "[ɡɪv]", "давать"), Entry("make", "[meɪk]", "делать"),
        Entry("see", "[siː]", "смотреть"),
    };
    CardsByEntry cards;
    cards[{"give", "давать"}] = DueAt("2026-01-06T08:00:00Z");
    cards[{"go", "идти"}] = DueAt("2026-01-01T08:00:00Z");
    cards[{"take", "брать"}] = DueAt("2026-01-07T00:00:00Z");  // exactly at the moment: not before it
    cards[{"see", "смотреть"}] = DueAt("2026-01-06T23:59:59Z");
    cards[{"run", "бежать"}] = DueAt("2026-01-01T08:00:00Z");  // edited out of the base
    cards[{"make", "делать"}] = CardState{};                   // never reviewed
    // Due means strictly before now, so take, due exactly at now, is left out; run is not in the
    // base and make was never reviewed. The repeated go comes once, see видеть has no card, and
    // the transcription comes from the base entry.
    const auto due = DueEntries(base, cards, At("2026-01-07T00:00:00Z"));
    std::vector<std::u16string> words;
    for (const auto& entry : due) words.push_back(entry.word + u" " + entry.translation);
    EXPECT_EQ(words, (std::vector<std::u16string>{u"go идти", u"give давать", u"see смотреть"}));
    EXPECT_EQ(due[0].transcription, u"[ɡəʊ]");
    // Five cards match base entries (give, go, take, see смотреть and make); run does not.
    EXPECT_EQ(CardsInBase(base, cards).size(), 5u);
}

// Counted by local days in Moscow (UTC+3): today is 5 January until 21:00 UTC.
TEST(DueList, TheOutlookCountsByLocalDaysFromToday) {
    test::ScopedEnvironment zone("TZ", "MSK-3");
    const Seconds now = At("2026-01-05T20:00:00Z");  // 23:00 local
    const std::vector<CardState> cards = {
        DueAt("2025-12-01T10:00:00Z"),  // overdue: today
        DueAt("2026-01-05T20:30:00Z"),  // 23:30 local: today
        DueAt("2026-01-05T21:30:00Z"),  // 00:30 local on the 6th: tomorrow
        DueAt("2026-01-11T20:59:59Z"),  // the last second of the 11th, the 7th day
        DueAt("2026-01-11T21:00:00Z"),  // the 12th
        DueAt("2026-02-03T20:59:59Z"),  // the 3rd of February, the 30th day
        DueAt("2026-02-03T21:00:00Z"),  // the 31st day
        CardState{},                    // never reviewed
    };
    // 2 are due today, 1 tomorrow, 4 within seven days and 6 within thirty, the last two counting
    // today's as well; the 12th, the 31st day and the never-reviewed card stay out.
    EXPECT_EQ(Outlook(cards, now), (DueOutlook{2, 1, 4, 6}));

    const std::vector<CardState> later(cards.begin() + 2, cards.end());
    // Among the cards after today's, the next day is the 6th with one card, and that day starts at
    // local midnight, 21:00 UTC on the 5th.
    const auto next = NextDueAfterToday(later, now);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->daysFromToday, 1);
    EXPECT_EQ(next->cards, 1);
    EXPECT_EQ(FormatUtcTime(next->dayStart), "2026-01-05T21:00:00Z");
    // Both fall on the 12th local time, at 00:00 and 23:00, so that one day, seven days on, holds
    // two cards.
    const auto inAWeek = NextDueAfterToday({DueAt("2026-01-11T21:00:00Z"), DueAt("2026-01-12T20:00:00Z")}, now);
    ASSERT_TRUE(inAWeek.has_value());
    EXPECT_EQ(inAWeek->daysFromToday, 7);
    EXPECT_EQ(inAWeek->cards, 2);
    // Cards due today and never-reviewed ones leave nothing after today.
    EXPECT_FALSE(NextDueAfterToday({DueAt("2026-01-05T20:30:00Z"), CardState{}}, now).has_value());
}

TEST(DueBase, ItsNameDropsTheBasesExtensionAndItLiesBesideIt) {
    const struct {
        const char* base;
        const char* due;
    } cases[] = {
        {"/b/English - Food.qrv", "/b/English - Food - due.qrv"},
        {"/b/verbs.QRV", "/b/verbs - due.qrv"},
        {"/b/notes.txt", "/b/notes.txt - due.qrv"},
        {"/b/a.b.qrv", "/b/a.b - due.qrv"},
        {"/b/.qrv", "/b/ - due.qrv"},
        {"/b/глаголы.qrv", "/b/глаголы - due.qrv"},
    };
    // Only a final .qrv, in any letter case, is dropped; any other extension stays in the name.
    for (const auto& c : cases) EXPECT_EQ(DueBasePath(c.base).string(), c.due) << c.base;
}

TEST(DueBase, EntriesAreWrittenAsTheEditorWritesABase) {
    // Each entry becomes three CRLF lines, an empty transcription an empty line; no entries give
    // no bytes.
    EXPECT_EQ(DueBaseBytes({Entry("go", "[ɡəʊ]", "идти"), Entry("see", "", "видеть")}),
              "go\r\n[ɡəʊ]\r\nидти\r\nsee\r\n\r\nвидеть\r\n");
    EXPECT_EQ(DueBaseBytes({}), "");
}

}  // namespace
}  // namespace qrv::review
