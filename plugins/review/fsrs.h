#pragma once

// The FSRS-6 scheduler of the open-spaced-repetition project: 21 parameters, long-term scheduling only
// (no same-day learning steps) and no interval fuzz. It gives the numbers of the ts-fsrs package,
// version 5 (compared with 5.4.2), with enable_fuzz and enable_short_term off, down to their rounding.

#include <array>
#include <span>

#include "kit/utc_time.h"

namespace qrv::review {

using kit::FormatUtcTime;
using kit::ParseUtcTime;
using kit::Seconds;
using kit::UtcDaysBetween;

enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// The published defaults. Other values are taken as they are: ts-fsrs would clip weights out of range.
struct Parameters {
    std::array<double, 21> w = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
                                1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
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
