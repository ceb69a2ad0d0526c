/*
 * Checks the UTC time helpers. ParseUtcTime accepts only the form YYYY-MM-DDTHH:MM:SSZ with a real
 * calendar date, and FormatUtcTime writes an accepted time back as the same text. Years past 9999
 * are formatted with a sign and six digits. UtcDaysBetween counts changes of calendar date rather
 * than whole 24-hour spans.
 */
#include "kit/utc_time.h"

#include <gtest/gtest.h>

namespace qrv::kit {
namespace {

using namespace std::chrono;

TEST(UtcTime, ParsesOnlyRealTimesInTheOneForm) {
    const struct {
        const char* text;
        bool good;
    } cases[] = {
        {"2024-03-01T18:05:09Z", true},
        {"2024-02-29T23:59:59Z", true},  // leap year
        {"2000-02-29T00:00:00Z", true},  // leap century
        {"0000-01-01T00:00:00Z", true},
        {"9999-12-31T23:59:59Z", true},
        {"2023-02-29T00:00:00Z", false},  // no leap year
        {"1900-02-29T00:00:00Z", false},  // century without leap day
        {"2024-04-31T00:00:00Z", false},
        {"2024-13-01T00:00:00Z", false},
        {"2024-00-10T00:00:00Z", false},
        {"2024-03-00T00:00:00Z", false},
        {"2024-03-01T24:00:00Z", false},
        {"2024-03-01T23:60:00Z", false},
        {"2024-03-01T23:59:60Z", false},  // leap seconds are not counted
        {"2024-03-01T18:05:09", false},
        {"2024-03-01T18:05:09z", false},
        {"2024-03-01 18:05:09Z", false},
        {"2024-03-01T18:05:09.000Z", false},
        {"2024-03-01T18:05:09+00:00", false},
        {"2024-3-01T18:05:09Z", false},
        {"+2024-03-01T18:05:0Z", false},
        {"2024-03-01T18:05:09Z ", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ParseUtcTime(c.text);
        // ASSERT rather than EXPECT, so a wrongly accepted or rejected text stops before it is
        // formatted. The round trip below shows that formatting gives back every accepted text
        // exactly, from year 0000 to 9999.
        ASSERT_EQ(parsed.has_value(), c.good);
        if (parsed) {
            EXPECT_EQ(FormatUtcTime(*parsed), c.text);
        }
    }
    // One second either side of the epoch, so times before 1970 come out as negative durations.
    EXPECT_EQ(ParseUtcTime("1970-01-01T00:00:01Z")->time_since_epoch(), seconds{1});
    EXPECT_EQ(ParseUtcTime("1969-12-31T23:59:59Z")->time_since_epoch(), seconds{-1});
}

TEST(UtcTime, YearsPastNineThousandNineHundredNinetyNineAreWrittenAsJavaScriptWritesThem) {
    // One second past the last time of year 9999 rolls into year 10000, which is written as
    // "+010000".
    EXPECT_EQ(FormatUtcTime(*ParseUtcTime("9999-12-31T23:59:59Z") + seconds{1}), "+010000-01-01T00:00:00Z");
    // 36502 days from 9999-12-25 lands on 10099-12-02, and the time of day is kept.
    EXPECT_EQ(FormatUtcTime(*ParseUtcTime("9999-12-25T06:07:08Z") + days{36502}), "+010099-12-02T06:07:08Z");
}

TEST(UtcTime, DaysBetweenCountCalendarDays) {
    const auto at = [](const char* text) { return *ParseUtcTime(text); };
    EXPECT_EQ(UtcDaysBetween(at("2024-03-01T23:59:59Z"), at("2024-03-02T00:00:00Z")), 1);
    EXPECT_EQ(UtcDaysBetween(at("2024-03-01T00:00:00Z"), at("2024-03-01T23:59:59Z")), 0);
    // Only 47 hours apart, yet the count is 2, because 2024 has a 29 February between the two
    // dates.
    EXPECT_EQ(UtcDaysBetween(at("2024-02-28T12:00:00Z"), at("2024-03-01T11:00:00Z")), 2);
    // Two hours apart across the epoch still cross one date boundary, so days before 1970 must
    // round down, not toward zero.
    EXPECT_EQ(UtcDaysBetween(at("1969-12-31T23:00:00Z"), at("1970-01-01T01:00:00Z")), 1);
    // With the later time first the count is negative.
    EXPECT_EQ(UtcDaysBetween(at("2024-03-02T00:00:00Z"), at("2024-03-01T23:59:59Z")), -1);
}

}  // namespace
}  // namespace qrv::kit
