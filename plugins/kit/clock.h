#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace qrv::kit {

using TimePoint = std::chrono::sys_seconds;

// Now, to the second. The environment variable QRV_CLOCK, when it holds a UTC time such as
// "2026-12-17T09:30:00Z", stands in for the system clock: tests and anyone trying out a schedule set the
// day they want. It is read at every call, so a test can move it on.
TimePoint Now();

// "2026-12-17T09:30:00Z".
std::string UtcIsoTime(TimePoint time);
// The local time with its offset, "2026-12-17T10:30:00+01:00", as the time zone (TZ) tells it.
std::string LocalIsoTime(TimePoint time);
// A UTC time written as UtcIsoTime writes it; nullopt for anything else.
std::optional<TimePoint> ParseUtcIsoTime(std::string_view text);

}  // namespace qrv::kit
