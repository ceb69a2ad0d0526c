#pragma once

// What the fit minimises: the log loss of each recall against the retrievability the model predicted for
// it, replaying each card's answers with the scheduler's formulas. Long-term scheduling only, as the
// scheduler does it: an answer the same UTC day as the card's answer before changes the card but
// predicts nothing, so it is not counted.

#include <array>
#include <span>
#include <vector>

#include "fsrs.h"

namespace qrv::review {

// One card's answers, oldest first.
using CardHistory = std::vector<Review>;

struct FitAnswer {
    int grade = 3;         // 1 to 4
    int elapsed_days = 0;  // since the card's answer before; 0 for its first
    bool counted = false;  // its recall is counted in the loss
    double weight = 1;     // how much it counts in a fit
};

// One card's answers as the fit reads them.
using FitCard = std::vector<FitAnswer>;

// The cards of `histories`; an answer is counted when it comes a day or more after the card's answer before
// and not before `from`. Days are UTC calendar days, as the scheduler counts them.
std::vector<FitCard> FitCards(std::span<const CardHistory> histories, Seconds from = Seconds::min());

// The predicted retrievability is held within these before its log is taken: a certain prediction that
// turns out wrong would cost without end.
inline constexpr double kLeastRetrievability = 0.0001;
inline constexpr double kMostRetrievability = 0.9999;

// Later answers count more in a fit, as the reference weighs them: from 0.25 for the first in time to 1 for
// the last, along a cubic.
void WeighByRecency(std::vector<FitCard>& cards, std::span<const CardHistory> histories);

struct LogLoss {
    double sum = 0;   // of each counted answer's -ln p (p the predicted chance of what happened) by its weight
    int answers = 0;  // counted

    double Mean() const { return answers ? sum / answers : 0; }
};

LogLoss LogLossOf(const Weights& w, std::span<const FitCard> cards);

// The weights the fit moves; the other ones (the first stabilities, found apart, and the same-day weights,
// which long-term scheduling never uses) keep their values.
inline constexpr std::array<int, 14> kFittedWeights = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20};

struct LogLossWithGradient {
    LogLoss loss;
    Weights gradient{};  // d sum / d w; zero for the weights the fit does not move
};

LogLossWithGradient LogLossAndGradientOf(const Weights& w, std::span<const FitCard> cards);

}  // namespace qrv::review
