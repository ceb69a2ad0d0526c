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

// Whether a language name (as Host::Language gives it) is Russian: "Russian" or "Русский", in any case.
bool IsRussian(std::u16string_view languageName);

// The text in the language of that name.
std::u16string_view Pick(const Text& text, std::u16string_view languageName);

// The pattern with %1, %2, ... replaced by the arguments in order; "%%" is a percent sign.
std::u16string Format(std::u16string_view pattern, std::initializer_list<std::u16string_view> arguments);

}  // namespace qrv::kit
