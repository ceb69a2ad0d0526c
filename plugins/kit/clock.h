#pragma once
#include <string>

#include "kit/utc_time.h"

namespace qrv::kit {

// Now, to the second. The environment variable QRV_CLOCK, when it holds a UTC time such as
// "2026-12-17T09:30:00Z", stands in for the system clock: tests and anyone trying out a schedule set the
// day they want. It is read at every call, so a test can move it on.
Seconds Now();

// The local time with its offset, "2026-12-17T10:30:00+01:00", as the time zone (TZ) tells it.
std::string LocalIsoTime(Seconds time);

}  // namespace qrv::kit
