/*
 * Maps a locale string to a Windows primary language id and uses it to choose the pack for a first
 * start. MessagesLocale picks the locale, and PrimaryLanguageOfLocale reads its language code
 * through LanguageCode. PackForLocale looks for a pack in that language before one in English.
 */
#include "i18n/locale_language.h"

#include <algorithm>
#include <utility>

namespace qrv {

namespace {

std::string LanguageCode(std::string_view locale) {
    // The code ends at the first "_", "." or "@" and is lower-cased in ASCII: "ru_RU.UTF-8" gives
    // "ru", and "C" gives "c", which no entry matches.
    std::string code(locale.substr(0, locale.find_first_of("_.@")));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return code;
}

std::optional<std::u16string> FirstPackIn(const std::vector<PackLanguage>& packs, std::optional<uint16_t> language) {
    // A language that cannot be known finds nothing, not even a pack whose own language is
    // unknown.
    if (!language) return std::nullopt;
    const auto found =
        std::find_if(packs.begin(), packs.end(), [&](const PackLanguage& pack) { return pack.language == language; });
    return found == packs.end() ? std::nullopt : std::optional<std::u16string>(found->name);
}

}  // namespace

std::string MessagesLocale(const LocaleVariables& variables) {
    for (const std::string* value : {&variables.lcAll, &variables.lcMessages, &variables.lang})
        if (!value->empty()) return *value;
    return {};
}

// ISO 639 codes and the primary language ids of the Windows resources that packs are made of. "C" and
// "POSIX" name no language, so they have none.
std::optional<uint16_t> PrimaryLanguageOfLocale(std::string_view locale) {
    static constexpr std::pair<std::string_view, uint16_t> kIds[] = {
        {"af", 0x36}, {"ar", 0x01}, {"az", 0x2C}, {"be", 0x23}, {"bg", 0x02}, {"bn", 0x45}, {"bs", 0x1A}, {"ca", 0x03},
        {"cs", 0x05}, {"cy", 0x52}, {"da", 0x06}, {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"et", 0x25},
        {"eu", 0x2D}, {"fa", 0x29}, {"fi", 0x0B}, {"fr", 0x0C}, {"ga", 0x3C}, {"gl", 0x56}, {"he", 0x0D}, {"hi", 0x39},
        {"hr", 0x1A}, {"hu", 0x0E}, {"hy", 0x2B}, {"id", 0x21}, {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ka", 0x37},
        {"kk", 0x3F}, {"ko", 0x12}, {"ky", 0x40}, {"lt", 0x27}, {"lv", 0x26}, {"mk", 0x2F}, {"mn", 0x50}, {"ms", 0x3E},
        {"mt", 0x3A}, {"nb", 0x14}, {"nl", 0x13}, {"nn", 0x14}, {"no", 0x14}, {"pl", 0x15}, {"pt", 0x16}, {"ro", 0x18},
        {"ru", 0x19}, {"sk", 0x1B}, {"sl", 0x24}, {"sq", 0x1C}, {"sr", 0x1A}, {"sv", 0x1D}, {"sw", 0x41}, {"ta", 0x49},
        {"tg", 0x28}, {"th", 0x1E}, {"tk", 0x42}, {"tr", 0x1F}, {"tt", 0x44}, {"uk", 0x22}, {"ur", 0x20}, {"uz", 0x43},
        {"vi", 0x2A}, {"zh", 0x04},
    };
    const std::string code = LanguageCode(locale);
    // Several codes share one id, such as "hr", "bs" and "sr".
    for (const auto& [known, id] : kIds)
        if (known == code) return id;
    return std::nullopt;
}

std::optional<std::u16string> PackForLocale(const std::vector<PackLanguage>& packs, std::string_view locale) {
    if (auto own = FirstPackIn(packs, PrimaryLanguageOfLocale(locale))) return own;
    // An English locale searches for English twice, with the same result.
    return FirstPackIn(packs, kLangEnglish);
}

}  // namespace qrv
