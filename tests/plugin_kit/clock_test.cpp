#include "kit/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

namespace qrv::kit {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value, 1);
        tzset();
    }
    ~ScopedEnvironment() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
        tzset();
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PluginClock, UtcTimesReadBackAndNothingElseReads) {
    const auto time = ParseUtcIsoTime("2024-02-29T23:59:58Z");
    ASSERT_TRUE(time);
    EXPECT_EQ(UtcIsoTime(*time), "2024-02-29T23:59:58Z");
    for (const char* bad : {"2023-02-29T00:00:00Z", "2024-01-01T24:00:00Z", "2024-01-01 00:00:00Z",
                            "2024-01-01T00:00:00", "2024-01-01T00:00:00+00:00", "", "2024-1-01T00:00:00Z"})
        EXPECT_FALSE(ParseUtcIsoTime(bad)) << bad;
}

TEST(PluginClock, TheEnvironmentSetsNowAndLocalTimeCarriesItsOffset) {
    ScopedEnvironment clock("QRV_CLOCK", "2026-12-17T09:30:00Z");
    ScopedEnvironment zone("TZ", "Europe/Moscow");
    EXPECT_EQ(UtcIsoTime(Now()), "2026-12-17T09:30:00Z");
    EXPECT_EQ(LocalIsoTime(Now()), "2026-12-17T12:30:00+03:00");
    ScopedEnvironment west("TZ", "America/St_Johns");
    EXPECT_EQ(LocalIsoTime(Now()), "2026-12-17T06:00:00-03:30");
}

}  // namespace
}  // namespace qrv::kit
