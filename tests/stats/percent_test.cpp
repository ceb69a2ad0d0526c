#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "stats/percent.h"

namespace qrv {
namespace {

TEST(PercentText, RoundsExactHalvesToTheEvenNeighbour) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const struct {
        int32_t right, wrong;
        const char* shown;
    } cases[] = {
        {1, 7, "12%"},     // 12.5
        {3, 5, "38%"},     // 37.5
        {2, 1, "67%"},     // 66.67
        {199, 1, "100%"},  // 99.5
        {1, 199, "0%"},    // 0.5
        {3, 197, "2%"},    // 1.5
        {59, 141, "30%"},  // 29.5, which an 80-bit floating quotient puts just below the half
        {115, 85, "58%"},  // 57.5, which a 64-bit one puts just below
        {1, 2, "33%"},    {0, 0, "0%"}, {0, 5, "0%"}, {5, 0, "100%"}, {kMax, kMax, "50%"},  // the total does not wrap
        {-3, 3, "0%"},  // counters taken back to a zero total
    };
    for (const auto& c : cases) EXPECT_EQ(PercentText(c.right, c.wrong), c.shown) << c.right << " / " << c.wrong;
}

}  // namespace
}  // namespace qrv
