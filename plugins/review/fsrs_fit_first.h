#pragma once

// The stabilities after a card's first answer, one for each grade, found before the other weights from how
// the second answers went.

#include <array>
#include <span>

#include "fsrs_fit_loss.h"

namespace qrv::review {

// For each first grade: the stability whose forgetting curve (the default decay) best explains the recall
// of the second answers at their delays, each delay weighted by the square root of its answers and the
// recall smoothed toward `average_recall`, pulled a little toward the default. A better first grade never
// gets a shorter stability; a grade with no second answers takes its value from the others. Each lies in
// 0.1 to 100 days; with no second answers at all, the defaults.
std::array<double, 4> FirstStabilities(std::span<const FitCard> cards, double average_recall);

}  // namespace qrv::review
