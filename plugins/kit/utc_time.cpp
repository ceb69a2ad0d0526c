/*
 * Parses and writes UTC times of the form YYYY-MM-DDThh:mm:ssZ on std::chrono system seconds, and
 * counts calendar days between two times.
 */
#include "kit/utc_time.h"

#include <cstdio>

namespace qrv::kit {
namespace {

using namespace std::chrono;

// The decimal number in text[at, at + count), or nullopt unless all are digits.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool SeparatorsInPlace(std::string_view text) {
    return text.size() == 20 && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' &&
           text[16] == ':' && text[19] == 'Z';
}

}  // namespace

std::optional<Seconds> ParseUtcTime(std::string_view text) {
    // The length and separator check comes first, so Digits never reads past the end.
    if (!SeparatorsInPlace(text)) return std::nullopt;
    const auto y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    const auto h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
    // ok() rejects dates such as 2023-02-29 or month 13; a second of 60 is refused too.
    if (!date.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    return sys_days{date} + hours{*h} + minutes{*mi} + seconds{*s};
}

std::string FormatUtcTime(Seconds time) {
    // floor, not a cast, keeps the time of day non-negative before 1970: one second before it
    // gives 1969-12-31T23:59:59Z.
    const sys_days day_start = floor<days>(time);
    const year_month_day date{day_start};
    const hh_mm_ss clock{time - day_start};
    const int y = static_cast<int>(date.year());
    char text[40];
    std::snprintf(text, sizeof text,
                  y >= 0 && y <= 9999 ? "%04d-%02u-%02uT%02d:%02d:%02dZ" : "%+07d-%02u-%02uT%02d:%02d:%02dZ", y,
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

int UtcDaysBetween(Seconds from, Seconds to) {
    // Both ends are floored to their day first, so 23:59 to 00:01 the next day is 1, and an
    // earlier `to` gives a negative count.
    return static_cast<int>((floor<days>(to) - floor<days>(from)).count());
}

}  // namespace qrv::kit
