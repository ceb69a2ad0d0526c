#pragma once

#include "kit/utc_time.h"

namespace qrv::kit {

// The first moment of the local calendar day `days_from_today` days after the one `now` falls in, in the
// process's time zone (TZ). A card due before StartOfLocalDay(now, 1) is due by the end of today; the day
// may be 23 or 25 hours long where clocks change.
Seconds StartOfLocalDay(Seconds now, int days_from_today);

}  // namespace qrv::kit
