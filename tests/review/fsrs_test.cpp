/*
 * Checks Scheduler::Review against fixed stability, difficulty, interval and due time: the first
 * answer for each grade, a nine-step history with late, early, same-day and decade-long gaps that
 * Replay must reproduce, the stability ceiling and a capped maximum interval, a review dated
 * before the last, and which cards count as due. Each case starts from a default CardState and
 * feeds each returned state into the next Review call, so every step depends on all the steps
 * before it.
 */
#include "fsrs.h"

#include <gtest/gtest.h>

#include <vector>

namespace qrv::review {
namespace {

// Dereferences the optional without a check, so only well-formed UTC texts may be passed.
Seconds At(const char* text) {
    return *ParseUtcTime(text);
}

// One card's expected state after a review; due is kept as UTC text so that a failure prints both
// times readably.
struct Expected {
    double stability;
    double difficulty;
    int interval_days;
    const char* due;
};

void ExpectCard(const CardState& card, const Expected& e) {
    // Exact: the numbers are rounded to 8 decimals as ts-fsrs rounds them, so they must be its doubles.
    EXPECT_EQ(card.stability, e.stability);
    EXPECT_EQ(card.difficulty, e.difficulty);
    EXPECT_EQ(card.interval_days, e.interval_days);
    EXPECT_EQ(FormatUtcTime(card.due), e.due);
}

// Expected values throughout are what ts-fsrs 5.4.2 gives with enable_fuzz and enable_short_term off.

TEST(FsrsScheduler, FirstReviewOfANewCardForEachGrade) {
    // Indexed by grade minus one: Again, Hard, Good, Easy. Due is the review time plus
    // interval_days whole days, e.g. Good's 3 days take 03-01 18:05:09 to 03-04 18:05:09.
    const Expected expected[] = {
        {0.212, 6.4133, 1, "2024-03-02T18:05:09Z"},
        {1.2931, 5.11217071, 2, "2024-03-03T18:05:09Z"},
        {2.3065, 2.11810397, 3, "2024-03-04T18:05:09Z"},
        {8.2956, 1, 8, "2024-03-09T18:05:09Z"},
    };
    const Scheduler scheduler;
    for (int g = 1; g <= 4; ++g) {
        SCOPED_TRACE(g);
        // An empty CardState is a new card, so this is its first review for each grade.
        const CardState card = scheduler.Review({}, At("2024-03-01T18:05:09Z"), static_cast<Grade>(g));
        ExpectCard(card, expected[g - 1]);
        EXPECT_EQ(card.reviews, 1);
        EXPECT_EQ(card.last_review, At("2024-03-01T18:05:09Z"));
    }
}

// The comment on each step compares its time with the due time before it, e.g. 03-30 is 12 days
// after the due of 03-18, so that answer is late.
TEST(FsrsScheduler, HistoryWithEveryGradeEarlyLateSameDayAndYearsApart) {
    const struct {
        const char* at;
        Grade grade;
        Expected after;
    } steps[] = {
        {"2024-03-01T18:05:09Z", Grade::Good, {2.3065, 2.11810397, 3, "2024-03-04T18:05:09Z"}},
        {"2024-03-04T18:05:09Z", Grade::Good, {13.82690327, 2.11121424, 14, "2024-03-18T18:05:09Z"}},  // on time
        {"2024-03-30T07:00:00Z", Grade::Again, {1.86840799, 7.39223814, 2, "2024-04-01T07:00:00Z"}},   // late
        {"2024-03-30T23:59:59Z", Grade::Good, {1.86840799, 7.38007427, 3, "2024-04-02T23:59:59Z"}},    // same day
        {"2024-03-31T00:00:00Z", Grade::Hard, {3.09351999, 8.24599958, 3, "2024-04-03T00:00:00Z"}},    // next day
        {"2024-04-02T12:00:00Z", Grade::Easy, {8.22967521, 7.64512275, 8, "2024-04-10T12:00:00Z"}},    // early
        {"2025-06-01T08:00:00Z", Grade::Good, {63.47938583, 7.632706, 63, "2025-08-03T08:00:00Z"}},
        {"2035-06-01T08:00:00Z", Grade::Again, {5.6037557, 9.20711493, 6, "2035-06-07T08:00:00Z"}},  // 10 years
        {"2035-06-02T08:00:00Z", Grade::Easy, {7.41600745, 8.92739806, 8, "2035-06-10T08:00:00Z"}},
    };
    const Scheduler scheduler;
    CardState card;
    std::vector<Review> history;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        card = scheduler.Review(card, At(step.at), step.grade);
        ExpectCard(card, step.after);
        history.push_back({At(step.at), step.grade});
    }
    // Replay starts from a new card and applies the collected (time, grade) pairs in order, so it
    // must end on exactly the state the step-by-step reviews reached.
    const CardState replayed = scheduler.Replay(history);
    EXPECT_EQ(replayed.reviews, 9);
    ExpectCard(replayed, steps[8].after);
}

TEST(FsrsScheduler, StabilityStopsAtItsMaximumWhileBetterGradesStillWaitLonger) {
    const Scheduler scheduler;
    CardState card;
    Seconds at = At("2024-03-01T18:05:09Z");
    // Each Easy answer is given on the day the card falls due, so stability grows from one answer
    // to the next until it hits its ceiling.
    for (int i = 0; i < 8; ++i) {
        card = scheduler.Review(card, at, Grade::Easy);
        at = card.due;
    }
    // Hard, Good and Easy all reach 36500 days; each better grade gets one day more.
    ExpectCard(card, {36500, 1, 36502, "2315-11-20T18:05:09Z"});

    // Differs from the defaults only in the maximum interval.
    Parameters short_maximum;
    short_maximum.maximum_interval_days = 30;
    const Scheduler capped(short_maximum);
    card = capped.Review({}, At("2024-03-01T00:00:00Z"), Grade::Easy);
    // The first Easy answer gives 8 days, so this Good answer is on 03-09, as in the uncapped call
    // below. The interval is cut to 30 days, but stability must match the uncapped scheduler's:
    // the cap touches only the interval.
    card = capped.Review(card, card.due, Grade::Good);
    EXPECT_EQ(card.interval_days, 30);
    EXPECT_EQ(card.stability, scheduler
                                  .Review(scheduler.Review({}, At("2024-03-01T00:00:00Z"), Grade::Easy),
                                          At("2024-03-09T00:00:00Z"), Grade::Good)
                                  .stability);
}

// An answer dated before last_review gives the same stability, difficulty and interval as one an
// hour after it, that is, zero days elapsed. Due still counts from the earlier time given.
TEST(FsrsScheduler, AReviewDatedBeforeTheLastCountsAsTheSameDay) {
    const Scheduler scheduler;
    const CardState first = scheduler.Review({}, At("2024-03-10T12:00:00Z"), Grade::Good);
    const CardState back = scheduler.Review(first, At("2024-03-01T12:00:00Z"), Grade::Good);
    const CardState same_day = scheduler.Review(first, At("2024-03-10T13:00:00Z"), Grade::Good);
    EXPECT_EQ(back.stability, same_day.stability);
    EXPECT_EQ(back.difficulty, same_day.difficulty);
    EXPECT_EQ(back.interval_days, same_day.interval_days);
    EXPECT_EQ(back.due, At("2024-03-01T12:00:00Z") + std::chrono::days{back.interval_days});
}

// A card that was never reviewed is never due, even at the latest time. A reviewed card falls due
// only strictly after its due time: Again at 03-01 18:05:09 gives one day, so it is not due at
// 03-02 18:05:09 but is one second later.
TEST(FsrsScheduler, OnlyReviewedCardsFallDue) {
    const Scheduler scheduler;
    const CardState reviewed = scheduler.Review({}, At("2024-03-01T18:05:09Z"), Grade::Again);
    EXPECT_FALSE(IsDueBefore(CardState{}, At("9999-12-31T23:59:59Z")));
    EXPECT_FALSE(IsDueBefore(reviewed, At("2024-03-02T18:05:09Z")));
    EXPECT_TRUE(IsDueBefore(reviewed, At("2024-03-02T18:05:10Z")));
}

}  // namespace
}  // namespace qrv::review
