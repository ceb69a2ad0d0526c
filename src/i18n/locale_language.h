#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv {

// The environment variables that name the user's language, as the program was started with them (empty
// when unset).
struct LocaleVariables {
    std::string lcAll, lcMessages, lang;
};

// The locale that messages follow: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
std::string MessagesLocale(const LocaleVariables& variables);

// The Windows primary language id of a locale's language ("ru_RU.UTF-8" -> LANG_RUSSIAN); nullopt for "C",
// "POSIX", no locale and a language that has no id.
std::optional<uint16_t> PrimaryLanguageOfLocale(std::string_view locale);

inline constexpr uint16_t kLangEnglish = 0x09;
inline constexpr uint16_t kLangRussian = 0x19;

// A language pack as a first start weighs it: its name and the primary language of its texts.
struct PackLanguage {
    std::u16string name;
    std::optional<uint16_t> language;
};

// The pack of a first start: the first whose texts are in the locale's language, else the first in
// English; nullopt when there is neither.
std::optional<std::u16string> PackForLocale(const std::vector<PackLanguage>& packs, std::string_view locale);

}  // namespace qrv
