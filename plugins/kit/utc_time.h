#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace qrv::kit {

using Seconds = std::chrono::sys_seconds;

// "2024-03-01T18:05:09Z": four-digit year, a real calendar date, 00:00:00 to 23:59:59, and the Z.
std::optional<Seconds> ParseUtcTime(std::string_view text);

// The same form; a year past 9999 is written with a sign and six digits ("+010000-01-08T00:00:00Z"), as
// JavaScript's Date writes it.
std::string FormatUtcTime(Seconds time);

// Calendar days from the UTC day of `from` to the UTC day of `to`: 23:59 to 00:01 is one day.
int UtcDaysBetween(Seconds from, Seconds to);

}  // namespace qrv::kit
