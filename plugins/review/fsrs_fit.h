#pragma once

// The model's weights fitted to one learner's answers, as the reference optimizer (fsrs-rs) fits them: the
// first stabilities from how the second answers went, then the other weights by Adam on the log loss of
// every recall, each kept within its bounds and pulled toward its default, which weighs most when the
// history is short.

#include <functional>
#include <span>

#include "fsrs_fit_loss.h"

namespace qrv::review {

struct FitControl {
    // Told after each step of the fit, on the thread that fits.
    std::function<void(int done, int total)> progress;
    // Asked before each step; true ends the fit with no result.
    std::function<bool()> cancelled;
};

struct FitResult {
    enum class Outcome {
        Fitted,         // `weights` are the learner's
        TooFewAnswers,  // fewer than kLeastAnswersToFit counted answers: `weights` are the defaults
        Cancelled,
    } outcome = Outcome::TooFewAnswers;
    Weights weights = kDefaultWeights;
    int answers = 0;  // the counted answers the fit read
};

// Below these counts of counted answers the fit keeps the defaults, then fits only the first stabilities.
inline constexpr int kLeastAnswersToFit = 8;
inline constexpr int kLeastAnswersToTrain = 64;

// The bounds every fitted weight is kept within.
struct WeightBounds {
    Weights low, high;
};
extern const WeightBounds kWeightBounds;

FitResult FitWeights(std::span<const CardHistory> histories, const FitControl& control = {});

}  // namespace qrv::review
