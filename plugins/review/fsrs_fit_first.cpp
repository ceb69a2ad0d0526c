#include "fsrs_fit_first.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace qrv::review {
namespace {

constexpr double kLeast = 0.1;
constexpr double kMost = 100;

struct Delay {
    int days;
    int recalled = 0;
    int answers = 0;
};

// By first grade, then by the days to the second answer.
using SecondAnswers = std::array<std::map<int, Delay>, 4>;

SecondAnswers SecondAnswersOf(std::span<const FitCard> cards) {
    SecondAnswers result;
    for (const FitCard& card : cards) {
        if (card.size() < 2 || !card[1].counted) continue;
        Delay& delay =
            result[card[0].grade - 1].try_emplace(card[1].elapsed_days, Delay{card[1].elapsed_days}).first->second;
        delay.answers += 1;
        delay.recalled += card[1].grade > 1;
    }
    return result;
}

int AnswersOf(const std::map<int, Delay>& delays) {
    int answers = 0;
    for (const auto& [days, delay] : delays) answers += delay.answers;
    return answers;
}

double DefaultRetrievability(int days, double stability) {
    const double decay = -kDefaultWeights[20];
    const double factor = std::exp(std::log(0.9) / decay) - 1;
    return std::clamp(std::pow(1 + factor * days / stability, decay), kLeastRetrievability, kMostRetrievability);
}

double SearchLoss(const std::map<int, Delay>& delays, double average_recall, double stability, double fallback) {
    const double n = AnswersOf(delays);
    double loss = std::abs(stability - fallback) / 16;
    for (const auto& [days, delay] : delays) {
        const double recall = (static_cast<double>(delay.recalled) / delay.answers * n + average_recall) / (n + 1);
        const double r = DefaultRetrievability(days, stability);
        loss -= (recall * std::log(r) + (1 - recall) * std::log(1 - r)) * std::sqrt(delay.answers);
    }
    return loss;
}

// The loss has one valley over the stabilities searched: a ternary search finds it.
double BestStability(const std::map<int, Delay>& delays, double average_recall, double fallback) {
    double low = kLeast, high = kMost;
    while (high - low > 1e-7) {
        const double third = (high - low) / 3;
        if (SearchLoss(delays, average_recall, low + third, fallback) <
            SearchLoss(delays, average_recall, high - third, fallback))
            high -= third;
        else
            low += third;
    }
    return (low + high) / 2;
}

using Found = std::array<std::optional<double>, 4>;

// A better first grade never keeps a shorter stability: the grade with fewer answers gives way.
void Order(Found& found, const std::array<int, 4>& answers) {
    static constexpr std::pair<int, int> kPairs[] = {{0, 1}, {1, 2}, {2, 3}, {0, 2}, {1, 3}, {0, 3}};
    for (const auto& [worse, better] : kPairs) {
        if (!found[worse] || !found[better] || *found[worse] <= *found[better]) continue;
        if (answers[worse] > answers[better])
            found[better] = found[worse];
        else
            found[worse] = found[better];
    }
}

// Missing grades follow from two relations between neighbours, in logarithms:
//   ln s2 = 0.6 ln s1 + 0.4 ln s3   and   ln s3 = 0.4 ln s2 + 0.6 ln s4.
// One grade missing takes the relation of its side; two take both. One grade found scales the defaults.
std::array<double, 4> Fill(const Found& found) {
    static constexpr double kRelations[2][4] = {{0.6, -1, 0.4, 0}, {0, 0.4, -1, 0.6}};
    std::vector<int> missing, present;
    for (int g = 0; g < 4; ++g) (found[g] ? present : missing).push_back(g);
    std::array<double, 4> result;
    if (present.empty()) {
        std::copy_n(kDefaultWeights.begin(), 4, result.begin());
        return result;
    }
    if (present.size() == 1) {
        const double ratio = *found[present[0]] / kDefaultWeights[present[0]];
        for (int g = 0; g < 4; ++g) result[g] = kDefaultWeights[g] * ratio;
        return result;
    }
    std::array<double, 4> log{};
    for (int g : present) log[g] = std::log(*found[g]);
    // What a relation's found grades leave for its missing ones.
    const auto rest = [&](int relation) {
        double sum = 0;
        for (int g : present) sum -= kRelations[relation][g] * log[g];
        return sum;
    };
    if (missing.size() == 1) {
        const int g = missing[0], relation = g < 2 ? 0 : 1;
        log[g] = rest(relation) / kRelations[relation][g];
    } else if (missing.size() == 2) {
        const int a = missing[0], b = missing[1];
        const double a0 = kRelations[0][a], b0 = kRelations[0][b], a1 = kRelations[1][a], b1 = kRelations[1][b];
        const double c0 = rest(0), c1 = rest(1), det = a0 * b1 - b0 * a1;
        log[a] = (c0 * b1 - b0 * c1) / det;
        log[b] = (a0 * c1 - c0 * a1) / det;
    }
    for (int g = 0; g < 4; ++g) result[g] = std::exp(log[g]);
    return result;
}

}  // namespace

std::array<double, 4> FirstStabilities(std::span<const FitCard> cards, double average_recall) {
    const SecondAnswers second = SecondAnswersOf(cards);
    Found found;
    std::array<int, 4> answers{};
    for (int g = 0; g < 4; ++g) {
        answers[g] = AnswersOf(second[g]);
        if (answers[g] > 0) found[g] = BestStability(second[g], average_recall, kDefaultWeights[g]);
    }
    Order(found, answers);
    std::array<double, 4> result = Fill(found);
    for (double& s : result) s = std::clamp(s, kLeast, kMost);
    return result;
}

}  // namespace qrv::review
