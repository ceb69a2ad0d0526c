/*
 * Checks that QRV_CLOCK fixes Now and that LocalIsoTime applies the TZ offset, half hours
 * included: 09:30Z is 12:30 at +03:00 and 06:00 at -03:30.
 */
#include "kit/clock.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scoped_environment.h"

namespace qrv::kit {
namespace {

TEST(PluginClock, TheEnvironmentSetsNowAndLocalTimeCarriesItsOffset) {
    test::ScopedEnvironment clock("QRV_CLOCK", "2026-12-17T09:30:00Z");
    test::ScopedEnvironment zone("TZ", "Europe/Moscow");
    EXPECT_EQ(FormatUtcTime(Now()), "2026-12-17T09:30:00Z");
    EXPECT_EQ(LocalIsoTime(Now()), "2026-12-17T12:30:00+03:00");
    test::ScopedEnvironment west("TZ", "America/St_Johns");
    EXPECT_EQ(LocalIsoTime(Now()), "2026-12-17T06:00:00-03:30");
}

}  // namespace
}  // namespace qrv::kit
