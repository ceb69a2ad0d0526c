/*
 * Computes the fit's objective by replaying each card's answers. FitCards turns histories into
 * grades, elapsed UTC days and counted flags; WeighByRecency ranks the counted answers in time and
 * weights them. AddLosses runs the same model formulas either on doubles, for LogLossOf, or on
 * Derived numbers whose variables are the fitted weights, so LogLossAndGradientOf gets the loss
 * and its gradient in a single pass over the cards.
 */
#include "fsrs_fit_loss.h"

#include <algorithm>
#include <cmath>

#include "fsrs_fit_number.h"

namespace qrv::review {
namespace {

// 14 variables: variable k stands for weight kFittedWeights[k], so weight 20 is variable 13.
constexpr int kVariables = static_cast<int>(kFittedWeights.size());
using Number = Derived<kVariables>;

// The fit's numbers stay smooth: nothing is rounded.
struct Unrounded {
    // Passed as the last argument to each model formula, so the fit gets the formulas' values
    // unchanged.
    template <class Real>
    Real operator()(const Real& x) const {
        return x;
    }
};

template <class Real>
std::array<Real, 21> WeightsAs(const Weights& w);

template <>
std::array<double, 21> WeightsAs(const Weights& w) {
    return w;
}

template <>
std::array<Number, 21> WeightsAs(const Weights& w) {
    std::array<Number, 21> result;
    for (int i = 0; i < 21; ++i) result[i] = Number(w[i]);
    // Every weight starts as a constant, then only the fitted ones get a slope of 1 at their own
    // index.
    for (int k = 0; k < kVariables; ++k) result[kFittedWeights[k]] = Number::Variable(w[kFittedWeights[k]], k);
    return result;
}

// -ln of the predicted chance of what happened.
template <class Real>
Real AnswerLoss(const Real& retrievability, bool recalled) {
    using std::log;
    // The clamp keeps both logs finite: at most -ln 0.0001 ≈ 9.2 per answer.
    const Real p = model::Clamp(retrievability, kLeastRetrievability, kMostRetrievability);
    return recalled ? -log(p) : -log(1 - p);
}

// Replays every card with the scheduler's formulas and adds up the loss of its counted answers.
template <class Real>
void AddLosses(const Weights& weights, std::span<const FitCard> cards, Real& sum, int& answers) {
    const std::array<Real, 21> w = WeightsAs<Real>(weights);
    const Unrounded none;
    const Real decay = -w[20];
    const Real factor = model::Factor(decay, none);
    const Real easiest = model::InitialDifficulty(w, 4, none);
    for (const FitCard& card : cards) {
        if (card.empty()) continue;
        const int first = card.front().grade;
        // The starting stability is read from the plain weights as a constant, so the first
        // stabilities get no gradient; it never goes below 0.1.
        Real s = Real(std::max(weights[first - 1], 0.1));
        Real d = model::Clamp(model::InitialDifficulty(w, first, none), 1, 10);
        for (size_t i = 1; i < card.size(); ++i) {
            const FitAnswer& answer = card[i];
            // Each answer is predicted from the state left by the answer before. Uncounted answers
            // still update s and d, so later predictions follow the card's real history.
            const Real r = model::Retrievability(factor, decay, answer.elapsed_days, s, none);
            if (answer.counted) {
                sum = sum + AnswerLoss(r, answer.grade > 1) * answer.weight;
                ++answers;
            }
            s = answer.grade == 1 ? model::StabilityAfterLapse(w, s, d, r, none)
                                  : model::StabilityAfterRecall(s, model::RecallGrowth(w, s, d, r),
                                                                model::RecallBonus(w, answer.grade), none);
            d = model::NextDifficulty(w, easiest, d, answer.grade, none);
        }
    }
}

}  // namespace

// Elapsed days below 0 become 0. Example: answers at day 0, later that day and 3 days on get 0, 0
// and 3 days, and only the third is counted.
std::vector<FitCard> FitCards(std::span<const CardHistory> histories, Seconds from) {
    std::vector<FitCard> cards;
    cards.reserve(histories.size());
    for (const CardHistory& history : histories) {
        FitCard card;
        card.reserve(history.size());
        for (size_t i = 0; i < history.size(); ++i) {
            const int days = i == 0 ? 0 : std::max(0, UtcDaysBetween(history[i - 1].at, history[i].at));
            card.push_back({static_cast<int>(history[i].grade), days, i > 0 && days >= 1 && history[i].at >= from});
        }
        cards.push_back(std::move(card));
    }
    return cards;
}

void WeighByRecency(std::vector<FitCard>& cards, std::span<const CardHistory> histories) {
    struct Place {
        Seconds at;
        FitAnswer* answer;
    };
    std::vector<Place> counted;
    for (size_t c = 0; c < cards.size(); ++c)
        for (size_t i = 0; i < cards[c].size(); ++i)
            if (cards[c][i].counted) counted.push_back({histories[c][i].at, &cards[c][i]});
    std::stable_sort(counted.begin(), counted.end(), [](const Place& a, const Place& b) { return a.at < b.at; });
    // With 0 or 1 counted answers the divisor stays 1, so a lone answer weighs 0.25.
    const double last = std::max<double>(1, static_cast<double>(counted.size()) - 1);
    for (size_t rank = 0; rank < counted.size(); ++rank)
        counted[rank].answer->weight = 0.25 + 0.75 * std::pow(rank / last, 3);
}

LogLoss LogLossOf(const Weights& w, std::span<const FitCard> cards) {
    LogLoss loss;
    AddLosses(w, cards, loss.sum, loss.answers);
    return loss;
}

LogLossWithGradient LogLossAndGradientOf(const Weights& w, std::span<const FitCard> cards) {
    Number sum;
    LogLossWithGradient result;
    AddLosses(w, cards, sum, result.loss.answers);
    result.loss.sum = sum.value;
    // Only the fitted weights get a slope; the other gradient entries stay zero.
    for (int k = 0; k < kVariables; ++k) result.gradient[kFittedWeights[k]] = sum.slope[k];
    return result;
}

}  // namespace qrv::review
