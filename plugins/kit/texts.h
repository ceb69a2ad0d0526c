#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace qrv::kit {

// One text of a plug-in in the languages it speaks; English is the fallback.
struct Text {
    std::u16string_view english;
    std::u16string_view russian;
};

// Whether the program's language pack (its name, as GetLanguage gives it) is Russian.
bool IsRussian(std::u16string_view languageName);

// The text in the program's language.
std::u16string_view Pick(const Text& text, std::u16string_view languageName);

// The pattern with %1, %2, ... replaced by the arguments in order; "%%" is a percent sign.
std::u16string Format(std::u16string_view pattern, std::initializer_list<std::u16string_view> arguments);

}  // namespace qrv::kit
