#include "kit/local_day.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scoped_environment.h"

namespace qrv::kit {
namespace {

Seconds At(const char* text) {
    return *ParseUtcTime(text);
}

TEST(LocalDay, DaysStartAtLocalMidnight) {
    const struct {
        const char* zone;
        const char* now;
        int days_from_today;
        const char* start;
    } cases[] = {
        {"UTC0", "2024-03-01T18:05:09Z", 1, "2024-03-02T00:00:00Z"},
        {"UTC0", "2024-03-01T00:00:00Z", 0, "2024-03-01T00:00:00Z"},
        {"UTC0", "2024-02-28T10:00:00Z", 2, "2024-03-01T00:00:00Z"},
        // Moscow, 3 hours ahead: 22:30 UTC is already the next local day.
        {"MSK-3", "2024-03-01T22:30:00Z", 0, "2024-03-01T21:00:00Z"},
        {"MSK-3", "2024-03-01T20:59:59Z", 1, "2024-03-01T21:00:00Z"},
        // New York: the day the clocks go forward has 23 hours, the day they go back 25.
        {"EST5EDT,M3.2.0,M11.1.0", "2024-03-10T12:00:00Z", 0, "2024-03-10T05:00:00Z"},
        {"EST5EDT,M3.2.0,M11.1.0", "2024-03-10T12:00:00Z", 1, "2024-03-11T04:00:00Z"},
        {"EST5EDT,M3.2.0,M11.1.0", "2024-11-03T12:00:00Z", 1, "2024-11-04T05:00:00Z"},
        {"EST5EDT,M3.2.0,M11.1.0", "2024-12-31T23:00:00Z", 30, "2025-01-30T05:00:00Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.now);
        const test::ScopedEnvironment zone("TZ", c.zone);
        EXPECT_EQ(FormatUtcTime(StartOfLocalDay(At(c.now), c.days_from_today)), c.start);
    }
}

TEST(LocalDay, WhereMidnightIsSkippedTheDayStartsAtItsFirstHour) {
    // Clocks went from 23:59:59 straight to 01:00 at the start of summer time in Brazil.
    const test::ScopedEnvironment zone("TZ", "BRT3BRST,M10.3.0/0,M2.3.0/0");
    EXPECT_EQ(FormatUtcTime(StartOfLocalDay(At("2018-10-20T12:00:00Z"), 1)), "2018-10-21T03:00:00Z");
}

}  // namespace
}  // namespace qrv::kit
