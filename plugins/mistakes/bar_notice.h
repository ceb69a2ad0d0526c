#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "mistakes/mistakes_file.h"

namespace qrv::mistakes {

// The service bar holds about this many characters of Latin or Cyrillic text in its 153 pixels.
inline constexpr size_t kBarCharacters = 26;
// A text around a file's name may be longer: the bar draws a text that is too wide a little smaller.
inline constexpr size_t kNamedBarCharacters = 36;

struct BarNotice {
    std::u16string text;
    int32_t colour = 0;  // a QRV_COLOR_ code
};

// What the service bar says of a pass's mistakes, worded to what it holds; the file by its whole name.
BarNotice NoticeOf(const Kept& kept, std::u16string_view language);

// The same in full, with the file's whole path and the whole reason.
std::u16string AccountOf(const Kept& kept, std::u16string_view language);

// The text cut to at most `characters` UTF-16 units, ending in "…" when cut (after no space), never inside a
// surrogate pair.
std::u16string CutToFit(std::u16string text, size_t characters);

}  // namespace qrv::mistakes
