#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qrv {

struct BuiltInText {
    uint16_t id;
    std::u16string_view text;
};

// Every text of langs/English.rc by increasing id, compiled into the program at build time (qrvrc
// --cpp-table), so that a text a pack lacks can still be shown.
std::span<const BuiltInText> BuiltInEnglishTexts();

// The built-in English text of an id; empty when English.rc has none.
std::u16string_view BuiltInEnglishText(int id);

}  // namespace qrv
