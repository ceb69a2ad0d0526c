/*
 * Implements the Scheduler on the model templates, passing Round8 wherever rounding is required.
 * The constructor derives decay, factor and interval modifier from the weights once. Review
 * computes the stabilities of all four grades, from the weights for a new card or from elapsed
 * days and retrievability otherwise. It then keeps the graded one and turns all four into
 * intervals. Replay folds Review over a history, starting from a new card.
 */
#include "fsrs.h"

#include <algorithm>
#include <cmath>

namespace qrv::review {
namespace {

// JavaScript's Math.round: a half goes up, also below zero.
double RoundHalfUp(double x) {
    const double down = std::floor(x);
    // Unlike std::round, a half goes up below zero too: -2.5 has floor -3 and remainder 0.5,
    // giving -2.
    return x - down >= 0.5 ? down + 1 : down;
}

// The model keeps its numbers to 8 decimals; rounding them as the reference does keeps every later review
// on the same numbers.
double Round8(double x) {
    return RoundHalfUp(x * 1e8) / 1e8;
}

}  // namespace

bool IsDueBefore(const CardState& card, Seconds moment) {
    return !card.IsNew() && card.due < moment;
}

Scheduler::Scheduler(const Parameters& parameters) : p_(parameters) {
    decay_ = -p_.w[20];
    factor_ = model::Factor(decay_, Round8);
    // Days per day of stability to reach the desired retention; at 0.9 the numerator equals the
    // factor, so the modifier is 1.
    interval_modifier_ = Round8((std::pow(p_.desired_retention, 1 / decay_) - 1) / factor_);
    easiest_difficulty_ = InitialDifficulty(4);
}

double Scheduler::InitialDifficulty(int grade) const {
    return model::InitialDifficulty(p_.w, grade, Round8);
}

double Scheduler::NextDifficulty(double difficulty, int grade) const {
    return model::NextDifficulty(p_.w, easiest_difficulty_, difficulty, grade, Round8);
}

double Scheduler::Retrievability(int elapsed_days, double stability) const {
    return model::Retrievability(factor_, decay_, elapsed_days, stability, Round8);
}

Scheduler::PerGrade<double> Scheduler::FirstStabilities() const {
    PerGrade<double> result;
    // Index g holds grade g + 1; each first stability is at least 0.1 days.
    for (int g = 0; g < 4; ++g) result[g] = std::max(p_.w[g], 0.1);
    return result;
}

Scheduler::PerGrade<double> Scheduler::NextStabilities(const CardState& card, int elapsed_days) const {
    const double s = card.stability, d = card.difficulty;
    const double r = Retrievability(elapsed_days, s);
    const double growth = model::RecallGrowth(p_.w, s, d, r);
    PerGrade<double> result;
    result[0] = model::StabilityAfterLapse(p_.w, s, d, r, Round8);
    // Hard, Good and Easy share one growth and differ only by their bonus.
    for (int g = 2; g <= 4; ++g)
        result[g - 1] = model::StabilityAfterRecall(s, growth, model::RecallBonus(p_.w, g), Round8);
    return result;
}

int Scheduler::Interval(double stability) const {
    // At least one day after rounding, and capped at the maximum interval.
    const double days = std::max(1.0, RoundHalfUp(stability * interval_modifier_));
    return static_cast<int>(std::min(days, static_cast<double>(p_.maximum_interval_days)));
}

Scheduler::PerGrade<int> Scheduler::Intervals(const PerGrade<double>& stabilities) const {
    PerGrade<int> days;
    for (int g = 0; g < 4; ++g) days[g] = Interval(stabilities[g]);
    // A better grade always waits longer, even where that passes the maximum interval.
    days[0] = std::min(days[0], days[1]);
    // Each grade waits at least a day more than the one below: {1, 1, 1, 3} becomes {1, 2, 3, 4}.
    for (int g = 1; g < 4; ++g) days[g] = std::max(days[g], days[g - 1] + 1);
    return days;
}

CardState Scheduler::Review(const CardState& card, Seconds at, Grade grade) const {
    const int g = static_cast<int>(grade);
    CardState next;
    PerGrade<double> stabilities;
    if (card.IsNew()) {
        stabilities = FirstStabilities();
        next.difficulty = model::Clamp(InitialDifficulty(g), 1, 10);
    } else {
        // A review dated before the last one gives negative days, which count as zero.
        stabilities = NextStabilities(card, std::max(0, UtcDaysBetween(card.last_review, at)));
        next.difficulty = NextDifficulty(card.difficulty, g);
    }
    next.reviews = card.reviews + 1;
    // Grades start at 1, so Again reads index 0.
    next.stability = stabilities[g - 1];
    next.last_review = at;
    next.interval_days = Intervals(stabilities)[g - 1];
    next.due = at + std::chrono::days{next.interval_days};
    return next;
}

CardState Scheduler::Replay(std::span<const review::Review> history) const {
    CardState card;
    for (const review::Review& r : history) card = Review(card, r.at, r.grade);
    return card;
}

}  // namespace qrv::review
