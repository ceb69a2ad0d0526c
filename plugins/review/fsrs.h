#pragma once

// The FSRS-6 scheduler of the open-spaced-repetition project: 21 parameters, long-term scheduling only
// (no same-day learning steps) and no interval fuzz. It gives the numbers of the ts-fsrs package,
// version 5 (compared with 5.4.2), with enable_fuzz and enable_short_term off, down to their rounding.

#include <array>
#include <cmath>
#include <span>

#include "kit/utc_time.h"

namespace qrv::review {

using kit::FormatUtcTime;
using kit::ParseUtcTime;
using kit::Seconds;
using kit::UtcDaysBetween;

enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// The model's 21 weights.
using Weights = std::array<double, 21>;

// The published defaults.
inline constexpr Weights kDefaultWeights = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                            0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                            1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

// Weights are taken as they are: ts-fsrs would clip weights out of range.
struct Parameters {
    Weights w = kDefaultWeights;
    double desired_retention = 0.9;
    int maximum_interval_days = 36500;
};

// What the reviews of one card so far say about it. A card never reviewed is new and never due.
struct CardState {
    int reviews = 0;
    double stability = 0;   // days until recall falls to 90%
    double difficulty = 0;  // 1 to 10
    Seconds last_review{};
    int interval_days = 0;
    Seconds due{};

    bool IsNew() const { return reviews == 0; }
};

struct Review {
    Seconds at;
    Grade grade;
};

// True when the card was reviewed and its due time lies before `moment`.
bool IsDueBefore(const CardState& card, Seconds moment);

// The model's formulas, written once for any number type: the scheduler's doubles, and the numbers of the
// fit that carry their derivatives along. `round` is applied wherever the reference rounds to 8 decimals;
// the fit passes a rounding that changes nothing, so that its numbers stay smooth.
namespace model {

inline constexpr double kMinStability = 0.001;
inline constexpr double kMaxStability = 36500;

template <class Real>
Real Max(const Real& a, const Real& b) {
    return a < b ? b : a;
}

template <class Real>
Real Min(const Real& a, const Real& b) {
    return b < a ? b : a;
}

template <class Real>
Real Clamp(const Real& value, double low, double high) {
    return Min(Max(value, Real(low)), Real(high));
}

// Chosen so that recall is 90% when the elapsed days equal the stability.
template <class Real, class Round>
Real Factor(const Real& decay, Round round) {
    using std::exp, std::log, std::pow;
    return round(exp(pow(decay, -1) * log(0.9)) - 1);
}

template <class Real, class Round>
Real Retrievability(const Real& factor, const Real& decay, int elapsed_days, const Real& stability, Round round) {
    using std::pow;
    return round(pow(1 + factor * elapsed_days / stability, decay));
}

template <class Real, class Round>
Real InitialDifficulty(const std::array<Real, 21>& w, int grade, Round round) {
    using std::exp;
    return round(w[4] - exp((grade - 1) * w[5]) + 1);
}

// `easiest` is the initial difficulty of Easy, unclamped: the mean difficulties revert to.
template <class Real, class Round>
Real NextDifficulty(const std::array<Real, 21>& w, const Real& easiest, const Real& difficulty, int grade,
                    Round round) {
    const Real change = -w[6] * (grade - 3);
    // The step shrinks as the difficulty nears 10, so it never sticks there.
    const Real damped = difficulty + round(change * (10 - difficulty) / 9);
    return Clamp(round(w[7] * easiest + (1 - w[7]) * damped), 1, 10);
}

// A lapse never raises the stability.
template <class Real, class Round>
Real StabilityAfterLapse(const std::array<Real, 21>& w, const Real& s, const Real& d, const Real& r, Round round) {
    using std::exp, std::pow;
    const Real after_lapse = round(
        Clamp(w[11] * pow(d, -w[12]) * (pow(s + 1, w[13]) - 1) * exp((1 - r) * w[14]), kMinStability, kMaxStability));
    return Min(Max(round(s), Real(kMinStability)), after_lapse);
}

// How much a recall with Good multiplies the stability, less one; Hard and Easy scale it.
template <class Real>
Real RecallGrowth(const std::array<Real, 21>& w, const Real& s, const Real& d, const Real& r) {
    using std::exp, std::pow;
    return exp(w[8]) * (11 - d) * pow(s, -w[9]) * (exp((1 - r) * w[10]) - 1);
}

template <class Real, class Round>
Real StabilityAfterRecall(const Real& s, const Real& growth, const Real& bonus, Round round) {
    return round(Clamp(s * (1 + growth * bonus), kMinStability, kMaxStability));
}

// The bonus of a recalled grade: Hard's penalty, Easy's bonus, 1 for Good.
template <class Real>
Real RecallBonus(const std::array<Real, 21>& w, int grade) {
    return grade == 2 ? w[15] : grade == 4 ? w[16] : Real(1);
}

}  // namespace model

class Scheduler {
public:
    explicit Scheduler(const Parameters& parameters = {});

    // The card after one more review. Days are counted between UTC calendar days, so a review later the
    // same UTC day counts as no time passed; so does one dated before the last (a clock set back).
    CardState Review(const CardState& card, Seconds at, Grade grade) const;

    // The card after its whole history, oldest review first.
    CardState Replay(std::span<const review::Review> history) const;

private:
    // One value for each grade, Again first: a grade's interval depends on the stabilities of all four.
    template <typename T>
    using PerGrade = std::array<T, 4>;

    double InitialDifficulty(int grade) const;
    double NextDifficulty(double difficulty, int grade) const;
    double Retrievability(int elapsed_days, double stability) const;
    PerGrade<double> FirstStabilities() const;
    PerGrade<double> NextStabilities(const CardState& card, int elapsed_days) const;
    int Interval(double stability) const;
    PerGrade<int> Intervals(const PerGrade<double>& stabilities) const;

    Parameters p_;
    double decay_;
    double factor_;
    double interval_modifier_;
    double easiest_difficulty_;  // the initial difficulty of Easy, unclamped: the mean difficulties revert to
};

}  // namespace qrv::review
