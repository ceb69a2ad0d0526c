/*
 * Fits the model's 21 weights to one learner's answer histories and returns them with the count of
 * answers the fit read. FitWeights turns the histories into fit cards, sets the first four
 * stabilities from the second answers, weighs answers by recency, then runs Adam for kSteps steps
 * on the weighted log loss plus Pull, a quadratic pull toward the starting weights, clamping after
 * each step. Adam keeps its moments across the steps of one fit, and the weights with the lowest
 * objective seen are the result, not those of the last step.
 */
#include "fsrs_fit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fsrs_fit_first.h"

namespace qrv::review {

// The first four stabilities and the difficulties' bounds are the model's; the same-day weights (17 to 19)
// would matter only to same-day scheduling.
const WeightBounds kWeightBounds = {
    {0.001, 0.001, 0.001, 0.001, 1, 0.001, 0.001, 0.001, 0, 0, 0.001, 0.001, 0.001, 0.001, 0, 0, 1, 0, 0, 0, 0.1},
    {100, 100, 100, 100, 10, 4, 4, 0.75, 4.5, 0.8, 3.5, 5, 0.25, 0.9, 4, 1, 6, 2, 2, 0.8, 0.8},
};

namespace {

// How far each weight strays across learners: the pull toward a default is the squared distance in these.
constexpr Weights kSpread = {6.43, 9.66, 17.58, 27.85, 0.57, 0.28, 0.6,  0.12, 0.39, 0.18, 0.33,
                             0.3,  0.09, 0.16,  0.57,  0.25, 1.03, 0.31, 0.32, 0.14, 0.27};

// Adam at the reference's rate, here on the whole history at each step, the rate falling along half a cosine.
constexpr int kSteps = 150;
constexpr double kLearningRate = 0.04;
constexpr double kBeta1 = 0.9, kBeta2 = 0.999, kEpsilon = 1e-8;

// Adds up each weight's squared distance from `start` in units of its spread and, when asked, adds
// that term's derivative to `gradient`. Example: weight 4 is 0.57 from its start, so it adds 1 to
// the sum and 2 / 0.57 ≈ 3.51 to its gradient. The first four weights never move from `start`, so
// they add nothing.
double Pull(const Weights& w, const Weights& start, Weights* gradient) {
    double sum = 0;
    for (int i = 0; i < 21; ++i) {
        const double spread2 = kSpread[i] * kSpread[i], distance = w[i] - start[i];
        sum += distance * distance / spread2;
        if (gradient) (*gradient)[i] += 2 * distance / spread2;
    }
    return sum;
}

// Clamps all 21 weights, not only the fitted ones.
void KeepInBounds(Weights& w) {
    for (int i = 0; i < 21; ++i) w[i] = std::clamp(w[i], kWeightBounds.low[i], kWeightBounds.high[i]);
}

// Bias-corrected Adam over kFittedWeights only; the other weights pass through untouched. At the
// first step m / (1 - 0.9) equals the gradient and v / (1 - 0.999) its square, so each weight
// moves by about the whole rate against its gradient's sign.
class Adam {
public:
    void Step(Weights& w, const Weights& gradient, double rate) {
        ++steps_;
        const double correction1 = 1 - std::pow(kBeta1, steps_), correction2 = 1 - std::pow(kBeta2, steps_);
        for (int i : kFittedWeights) {
            m_[i] = kBeta1 * m_[i] + (1 - kBeta1) * gradient[i];
            v_[i] = kBeta2 * v_[i] + (1 - kBeta2) * gradient[i] * gradient[i];
            w[i] -= rate * (m_[i] / correction1) / (std::sqrt(v_[i] / correction2) + kEpsilon);
        }
    }

private:
    Weights m_{}, v_{};
    int steps_ = 0;
};

// Share of counted answers graded above 1, or 0 when nothing is counted; FirstStabilities smooths
// each delay's recall toward it.
double AverageRecall(std::span<const FitCard> cards) {
    int recalled = 0, answers = 0;
    for (const FitCard& card : cards)
        for (const FitAnswer& answer : card)
            if (answer.counted) ++answers, recalled += answer.grade > 1;
    return answers ? static_cast<double>(recalled) / answers : 0;
}

int CountedAnswers(std::span<const FitCard> cards) {
    int answers = 0;
    for (const FitCard& card : cards)
        answers +=
            static_cast<int>(std::count_if(card.begin(), card.end(), [](const FitAnswer& a) { return a.counted; }));
    return answers;
}

}  // namespace

FitResult FitWeights(std::span<const CardHistory> histories, const FitControl& control) {
    std::vector<FitCard> cards = FitCards(histories);
    FitResult result;
    result.answers = CountedAnswers(cards);
    if (result.answers < kLeastAnswersToFit) return result;

    Weights start = kDefaultWeights;
    // The first stabilities overwrite weights 0 to 3, which Adam never moves afterwards.
    const std::array<double, 4> first = FirstStabilities(cards, AverageRecall(cards));
    std::copy(first.begin(), first.end(), start.begin());
    result.outcome = FitResult::Outcome::Fitted;
    result.weights = start;
    // From kLeastAnswersToFit up to kLeastAnswersToTrain answers, the result differs from the
    // defaults only in the first four weights.
    if (result.answers < kLeastAnswersToTrain) return result;
    // The recency weights must be set before the loop reads the loss; cards[c] is built from
    // histories[c], so both index the same card.
    WeighByRecency(cards, histories);

    Weights w = start;
    Adam adam;
    double best = INFINITY;
    // There are kSteps + 1 evaluations and kSteps updates, so the weights after the last update
    // are still scored.
    for (int step = 0; step <= kSteps; ++step) {
        if (control.cancelled && control.cancelled())
            return {FitResult::Outcome::Cancelled, kDefaultWeights, result.answers};
        LogLossWithGradient loss = LogLossAndGradientOf(w, cards);
        const double objective = loss.loss.sum + Pull(w, start, &loss.gradient);
        if (objective < best) {
            best = objective;
            result.weights = w;
        }
        if (step == kSteps) break;
        // A half cosine from 0.04 at step 0, through 0.02 at step 75, to about 4.4e-6 at step 149.
        const double rate = kLearningRate * 0.5 * (1 + std::cos(std::numbers::pi * step / kSteps));
        adam.Step(w, loss.gradient, rate);
        KeepInBounds(w);
        if (control.progress) control.progress(step + 1, kSteps);
    }
    return result;
}

}  // namespace qrv::review
