#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace qrv::review {

// The longest text the review puts in the service bar, in UTF-16 units: the bar shows about 28 characters
// of its font, and cuts a longer text at both ends.
inline constexpr std::size_t kBarCharacters = 26;

// The name, shortened from its left with "…" to at most `room` units: a due base's name keeps its
// " - due.qrv", a base's its end.
std::u16string ElideLeft(std::u16string_view name, std::size_t room);

// The pattern with %1 the name, shortened to keep the whole within kBarCharacters, and %2 the value.
std::u16string BarText(std::u16string_view pattern, std::u16string_view name, std::u16string_view value = {});

}  // namespace qrv::review
