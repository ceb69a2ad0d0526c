#include "fsrs_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "fsrs_fit_first.h"
#include "fsrs_fit_loss.h"

namespace qrv::review {
namespace {

Seconds At(const char* text) {
    return *ParseUtcTime(text);
}

const Seconds kStart = At("2024-03-01T10:00:00Z");

struct Step {
    double day;  // after kStart, in days: fractions are hours of the same or the next day
    int grade;
};

CardHistory History(std::initializer_list<Step> steps) {
    CardHistory history;
    for (const Step& s : steps)
        history.push_back(
            {kStart + std::chrono::seconds{static_cast<long>(s.day * 86400)}, static_cast<Grade>(s.grade)});
    return history;
}

// A few cards with every grade, lapses, a same-day answer, long and short delays.
std::vector<CardHistory> SmallHistories() {
    return {
        History({{0, 3}, {3, 3}, {16, 3}, {60, 1}, {61, 3}, {64, 2}, {80, 3}}),
        History({{0, 1}, {0.2, 3}, {1, 1}, {2, 2}, {5, 3}, {12, 4}, {40, 3}}),
        History({{0, 4}, {9, 4}, {50, 1}, {52, 3}}),
        History({{0, 2}, {2, 3}, {7, 2}, {9, 1}, {10, 3}, {30, 3}}),
    };
}

// Answers simulated from `truth` with the scheduler's own model: each card comes back around its due day
// on the default schedule and is recalled with the chance the truth gives.
std::vector<CardHistory> Simulated(const Weights& truth, int cards, int answers_each, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(0, 1);
    const Scheduler schedule, memory(Parameters{truth});
    std::vector<CardHistory> histories(cards);
    for (int c = 0; c < cards; ++c) {
        CardState scheduled, remembered;
        Seconds at = kStart + std::chrono::minutes{c};
        for (int n = 0; n < answers_each; ++n) {
            bool recalled = uniform(random) < 0.4;
            if (!remembered.IsNew()) {
                const int days = UtcDaysBetween(remembered.last_review, at);
                const double decay = -truth[20], factor = std::pow(0.9, 1 / decay) - 1;
                recalled = uniform(random) < std::pow(1 + factor * days / remembered.stability, decay);
            }
            const Grade grade = recalled ? (uniform(random) < 0.2 ? Grade::Hard : Grade::Good) : Grade::Again;
            scheduled = schedule.Review(scheduled, at, grade);
            remembered = memory.Review(remembered, at, grade);
            histories[c].push_back({at, grade});
            at = scheduled.due + std::chrono::hours{static_cast<int>(uniform(random) * 72)};
        }
    }
    return histories;
}

TEST(FsrsFitLoss, CountsAnswersADayOrMoreAfterTheCardsAnswerBeforeAndNotBeforeTheStart) {
    const std::vector<CardHistory> histories = {
        History({{0, 3}, {0.4, 1}, {1, 3}, {3, 2}}),  // 10:00 then 19:36 the same day, then the next days
        {{At("2024-03-05T10:00:00Z"), Grade::Good}, {At("2024-03-01T10:00:00Z"), Grade::Good}},  // clock set back
    };
    const auto counted = [](const FitCard& card) {
        std::vector<std::pair<int, bool>> result;
        for (const FitAnswer& a : card) result.emplace_back(a.elapsed_days, a.counted);
        return result;
    };
    const std::vector<FitCard> all = FitCards(histories);
    EXPECT_EQ(counted(all[0]), (std::vector<std::pair<int, bool>>{{0, false}, {0, false}, {1, true}, {2, true}}));
    EXPECT_EQ(counted(all[1]), (std::vector<std::pair<int, bool>>{{0, false}, {0, false}}));

    const std::vector<FitCard> late = FitCards(histories, At("2024-03-04T00:00:00Z"));
    EXPECT_EQ(counted(late[0]), (std::vector<std::pair<int, bool>>{{0, false}, {0, false}, {1, false}, {2, true}}));
}

// The gradient is the loss's own: each fitted weight nudged both ways moves the loss as the gradient says,
// away from the defaults and on answers that pass through every formula.
TEST(FsrsFitLoss, GradientMatchesTheLossNudgedWeightByWeight) {
    const std::vector<FitCard> cards = FitCards(SmallHistories());
    Weights w = {0.3, 1.1,  2.9, 9.0, 5.9,  0.7, 2.5, 0.05, 1.6,  0.2, 0.9,
                 1.7, 0.08, 0.3, 1.9, 0.45, 2.2, 0.5, 0.1,  0.07, 0.3};
    const LogLossWithGradient at = LogLossAndGradientOf(w, cards);
    EXPECT_EQ(at.loss.answers, 19);
    EXPECT_NEAR(at.loss.sum, LogLossOf(w, cards).sum, 1e-12);
    for (int i = 0; i < 21; ++i) {
        SCOPED_TRACE(i);
        const double h = 1e-6 * std::max(1.0, w[i]);
        Weights up = w, down = w;
        up[i] += h;
        down[i] -= h;
        const double numeric = (LogLossOf(up, cards).sum - LogLossOf(down, cards).sum) / (2 * h);
        const bool fitted = std::find(kFittedWeights.begin(), kFittedWeights.end(), i) != kFittedWeights.end();
        if (fitted)
            EXPECT_NEAR(at.gradient[i], numeric, 1e-5 * std::max(1.0, std::abs(numeric)));
        else
            EXPECT_EQ(at.gradient[i], 0);
    }
}

// A word forgotten centuries ago, and still known: the model all but rules that out, yet the answer costs
// no more than a prediction held at 0.01 %, and the gradient stays finite.
TEST(FsrsFitLoss, AnAnswerTheModelRulesOutCostsABoundedLoss) {
    Weights w = kDefaultWeights;
    w[0] = 0.001;  // Again at the first answer: the least stability
    w[20] = 0.8;   // the steepest forgetting
    const std::vector<FitCard> cards = FitCards(std::vector<CardHistory>{History({{0, 1}, {200000, 3}})});
    const LogLossWithGradient loss = LogLossAndGradientOf(w, cards);
    EXPECT_EQ(loss.loss.answers, 1);
    EXPECT_NEAR(loss.loss.Mean(), -std::log(kLeastRetrievability), 1e-9);
    for (double g : loss.gradient) EXPECT_TRUE(std::isfinite(g));
}

TEST(FsrsFitLoss, LaterAnswersWeighMoreUpToOne) {
    const std::vector<CardHistory> histories = {History({{0, 3}, {2, 3}, {9, 3}}), History({{1, 3}, {4, 1}})};
    std::vector<FitCard> cards = FitCards(histories);
    WeighByRecency(cards, histories);
    // In time: day 2, day 4, day 9.
    EXPECT_DOUBLE_EQ(cards[0][1].weight, 0.25);
    EXPECT_DOUBLE_EQ(cards[1][1].weight, 0.25 + 0.75 / 8);
    EXPECT_DOUBLE_EQ(cards[0][2].weight, 1);
}

// Second answers of cards first answered with `grade`: `recalled` of `answers`, all `days` after.
std::vector<CardHistory> SecondAnswers(int grade, int days, int recalled, int answers) {
    std::vector<CardHistory> histories;
    for (int i = 0; i < answers; ++i)
        histories.push_back(History({{0, grade}, {static_cast<double>(days), i < recalled ? 3 : 1}}));
    return histories;
}

std::array<double, 4> FirstOf(const std::vector<std::vector<CardHistory>>& groups) {
    std::vector<CardHistory> all;
    for (const auto& group : groups) all.insert(all.end(), group.begin(), group.end());
    const std::vector<FitCard> cards = FitCards(all);
    int recalled = 0, answers = 0;
    for (const FitCard& card : cards) answers += card[1].counted, recalled += card[1].counted && card[1].grade > 1;
    return FirstStabilities(cards, static_cast<double>(recalled) / answers);
}

TEST(FsrsFitFirstStabilities, NoSecondAnswersKeepTheDefaults) {
    EXPECT_EQ(FirstStabilities({}, 0.9), (std::array<double, 4>{0.212, 1.2931, 2.3065, 8.2956}));
    const std::vector<FitCard> sameDay = FitCards(std::vector<CardHistory>{History({{0, 3}, {0.1, 3}})});
    EXPECT_EQ(FirstStabilities(sameDay, 0.9), (std::array<double, 4>{0.212, 1.2931, 2.3065, 8.2956}));
}

TEST(FsrsFitFirstStabilities, OneGradeFoundScalesTheDefaults) {
    // Recalled 90 % of the time 4 days after Good: 4 days, pulled toward the default.
    const std::array<double, 4> s = FirstOf({SecondAnswers(3, 4, 180, 200)});
    EXPECT_GT(s[2], kDefaultWeights[2] + 0.5);
    EXPECT_LT(s[2], 4);
    for (int g : {0, 1, 3}) EXPECT_NEAR(s[g] / kDefaultWeights[g], s[2] / kDefaultWeights[2], 1e-9);
}

TEST(FsrsFitFirstStabilities, ABetterGradeNeverGetsAShorterStabilityAndTheGradeWithFewerAnswersGivesWay) {
    // Hard remembered far better than Good: the fewer Hard answers take Good's stability.
    const std::array<double, 4> s = FirstOf({SecondAnswers(2, 10, 45, 50), SecondAnswers(3, 3, 150, 200)});
    EXPECT_DOUBLE_EQ(s[1], s[2]);
    EXPECT_LT(s[2], 4);
    EXPECT_LE(s[0], s[1]);
    EXPECT_LE(s[2], s[3]);
}

TEST(FsrsFitFirstStabilities, MissingGradesFollowTheRelationsBetweenNeighbours) {
    const struct {
        const char* name;
        std::vector<std::vector<CardHistory>> groups;
        bool hard_between_again_and_good, good_between_hard_and_easy;
    } cases[] = {
        {"Again and Good found", {SecondAnswers(1, 1, 30, 100), SecondAnswers(3, 3, 160, 200)}, true, true},
        {"Hard and Easy found", {SecondAnswers(2, 2, 80, 100), SecondAnswers(4, 10, 90, 100)}, true, true},
        {"Easy missing",
         {SecondAnswers(1, 1, 30, 100), SecondAnswers(2, 2, 80, 100), SecondAnswers(3, 3, 160, 200)},
         false,
         true},
        {"Again missing",
         {SecondAnswers(2, 2, 80, 100), SecondAnswers(3, 3, 160, 200), SecondAnswers(4, 10, 90, 100)},
         true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<double, 4> s = FirstOf(c.groups);
        const auto l = [&](int g) { return std::log(s[g]); };
        if (c.hard_between_again_and_good) {
            EXPECT_NEAR(l(1), 0.6 * l(0) + 0.4 * l(2), 1e-9);
        }
        if (c.good_between_hard_and_easy) {
            EXPECT_NEAR(l(2), 0.4 * l(1) + 0.6 * l(3), 1e-9);
        }
        EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
    }
}

TEST(FsrsFitFirstStabilities, StayWithinATenthOfADayAndAHundredDays) {
    EXPECT_NEAR(FirstOf({SecondAnswers(1, 1, 0, 200)})[0], 0.1, 1e-6);
    // Good remembered for weeks: Easy, scaled from it, would pass a hundred days.
    const std::array<double, 4> s = FirstOf({SecondAnswers(3, 60, 1000, 1000)});
    EXPECT_GT(s[2] * kDefaultWeights[3] / kDefaultWeights[2], 100);
    EXPECT_EQ(s[3], 100);
}

TEST(FsrsFit, TooFewAnswersKeepTheDefaultsAndAFewFitOnlyTheFirstStabilities) {
    const FitResult none = FitWeights(SecondAnswers(3, 4, 6, 7));
    EXPECT_EQ(none.outcome, FitResult::Outcome::TooFewAnswers);
    EXPECT_EQ(none.answers, 7);
    EXPECT_EQ(none.weights, kDefaultWeights);

    const FitResult few = FitWeights(SecondAnswers(3, 4, 50, 63));
    EXPECT_EQ(few.outcome, FitResult::Outcome::Fitted);
    EXPECT_NE(few.weights[2], kDefaultWeights[2]);
    EXPECT_TRUE(std::equal(few.weights.begin() + 4, few.weights.end(), kDefaultWeights.begin() + 4));
}

// Distance from the defaults, each weight as a share of its range.
double Moved(const Weights& w) {
    double sum = 0;
    for (int i : kFittedWeights)
        sum += std::abs(w[i] - kDefaultWeights[i]) / (kWeightBounds.high[i] - kWeightBounds.low[i]);
    return sum;
}

TEST(FsrsFit, FitsBetterThanTheDefaultsWithinTheBoundsAndMovesLessOnAShortHistory) {
    Weights truth = kDefaultWeights;
    truth[8] = 1.1;   // stability grows slowly
    truth[11] = 0.9;  // and falls far after a lapse
    truth[20] = 0.4;  // forgetting starts steep
    const std::vector<CardHistory> long_history = Simulated(truth, 300, 8, 7);
    const std::vector<CardHistory> short_history(long_history.begin(), long_history.begin() + 15);

    const FitResult fit = FitWeights(long_history);
    ASSERT_EQ(fit.outcome, FitResult::Outcome::Fitted);
    for (int i = 0; i < 21; ++i) {
        EXPECT_GE(fit.weights[i], kWeightBounds.low[i]) << i;
        EXPECT_LE(fit.weights[i], kWeightBounds.high[i]) << i;
    }
    const std::vector<FitCard> cards = FitCards(long_history);
    EXPECT_LT(LogLossOf(fit.weights, cards).Mean(), LogLossOf(kDefaultWeights, cards).Mean() - 0.005);
    EXPECT_LT(fit.weights[8], kDefaultWeights[8]);

    const FitResult short_fit = FitWeights(short_history);
    ASSERT_EQ(short_fit.outcome, FitResult::Outcome::Fitted);
    ASSERT_GE(short_fit.answers, kLeastAnswersToTrain);
    EXPECT_LT(Moved(short_fit.weights), Moved(fit.weights) / 2);
}

TEST(FsrsFit, TellsItsProgressAndStopsWhenCancelled) {
    const std::vector<CardHistory> histories = Simulated(kDefaultWeights, 40, 4, 3);
    std::vector<int> done;
    int total = 0;
    FitControl control;
    control.progress = [&](int d, int t) { done.push_back(d), total = t; };
    control.cancelled = [&] { return done.size() == 3; };
    const FitResult cancelled = FitWeights(histories, control);
    EXPECT_EQ(cancelled.outcome, FitResult::Outcome::Cancelled);
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3}));
    EXPECT_GT(total, 3);

    done.clear();
    control.cancelled = nullptr;
    EXPECT_EQ(FitWeights(histories, control).outcome, FitResult::Outcome::Fitted);
    ASSERT_EQ(static_cast<int>(done.size()), total);
    EXPECT_EQ(done.back(), total);
}

}  // namespace
}  // namespace qrv::review
