#include "stats/percent.h"

namespace qrv {

namespace {

// numerator / denominator rounded to the nearest integer, halves to even. Exact integer arithmetic:
// a floating quotient such as 59 / 200 * 100 lands just below 29.5 and would round the wrong way.
int64_t RoundHalfToEven(int64_t numerator, int64_t denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    int64_t quotient = numerator / denominator;
    int64_t remainder = numerator % denominator;
    if (remainder < 0) {  // floor division, so the remainder is never negative
        --quotient;
        remainder += denominator;
    }
    const int64_t twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) ++quotient;
    return quotient;
}

}  // namespace

std::string PercentText(int32_t right, int32_t wrong) {
    // The sum is taken in 64 bits so that two large counters cannot wrap into a false total.
    const int64_t total = int64_t{right} + wrong;
    if (total == 0) return "0%";
    return std::to_string(RoundHalfToEven(int64_t{right} * 100, total)) + "%";
}

}  // namespace qrv
