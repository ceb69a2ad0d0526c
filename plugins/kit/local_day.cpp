#include "kit/local_day.h"

#include <time.h>

namespace qrv::kit {

Seconds StartOfLocalDay(Seconds now, int days_from_today) {
    // localtime_r need not notice a changed TZ by itself.
    tzset();
    const time_t moment = std::chrono::system_clock::to_time_t(now);
    tm local{};
    if (!localtime_r(&moment, &local)) return now;
    local.tm_mday += days_from_today;
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    local.tm_isdst = -1;
    return Seconds{std::chrono::seconds{mktime(&local)}};
}

}  // namespace qrv::kit
