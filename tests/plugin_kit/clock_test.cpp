/*
 * Checks that Now takes its time from QRV_CLOCK and that LocalIsoTime renders an instant in the
 * zone TZ names, offset included: 09:30 UTC becomes 12:30+03:00 in Moscow and 06:00-03:30 in St
 * John's.
 */
#include "kit/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace qrv::kit {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value, 1);
        // tzset makes the C library read TZ again; without it, local time could stay in the
        // previous zone.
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

TEST(PluginClock, TheEnvironmentSetsNowAndLocalTimeCarriesItsOffset) {
    ScopedEnvironment clock("QRV_CLOCK", "2026-12-17T09:30:00Z");
    ScopedEnvironment zone("TZ", "Europe/Moscow");
    EXPECT_EQ(FormatUtcTime(Now()), "2026-12-17T09:30:00Z");
    EXPECT_EQ(LocalIsoTime(Now()), "2026-12-17T12:30:00+03:00");
    // This guard is destroyed first, putting Moscow back before the first zone guard restores the
    // original TZ.
    ScopedEnvironment west("TZ", "America/St_Johns");
    EXPECT_EQ(LocalIsoTime(Now()), "2026-12-17T06:00:00-03:30");
}

}  // namespace
}  // namespace qrv::kit
