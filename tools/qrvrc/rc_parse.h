#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qrv::rc {

constexpr uint16_t kDefaultLanguage = 0x0409;  // English (United States)

struct RcString {
    uint16_t id = 0;
    uint16_t language = kDefaultLanguage;
    std::u16string text;
    int line = 0;  // where the entry starts, for messages
};

struct RcError {
    int line = 0;
    std::string message;
};

// Reads the STRINGTABLE blocks of a UTF-8 resource script. Other resource types are refused, so a pack
// never silently loses texts; # lines other than a foreign code page are ignored. A line over 256 KiB is
// an error. The reader runs in constant stack depth whatever the input.
std::variant<std::vector<RcString>, RcError> ParseRc(std::string_view source);

}  // namespace qrv::rc
