/*
 * Gives the current time, which QRV_CLOCK can override, and formats a time as local ISO 8601 text
 * with its UTC offset.
 */
#include "kit/clock.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace qrv::kit {

Seconds Now() {
    // An unset or unparsable QRV_CLOCK falls back to the system clock rather than failing.
    if (const char* set = std::getenv("QRV_CLOCK"))
        if (const auto time = ParseUtcTime(set)) return *time;
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

std::string LocalIsoTime(Seconds time) {
    const time_t seconds = static_cast<time_t>(time.time_since_epoch().count());
    struct tm local {};
    localtime_r(&seconds, &local);
    const long offset = local.tm_gmtoff;
    // An offset of -19800 gives magnitude 19800, hours 5, minutes 30 and the text "-05:30".
    const int magnitude = static_cast<int>((offset < 0 ? -offset : offset) % 86400);
    const int hours = magnitude / 3600, minutes = magnitude % 3600 / 60;
    char text[96];  // room for any int the compiler cannot rule out
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, offset < 0 ? '-' : '+', hours, minutes);
    return text;
}

}  // namespace qrv::kit
