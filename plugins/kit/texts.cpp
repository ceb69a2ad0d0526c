/*
 * Chooses a plug-in's text by language name and fills numbered placeholders in patterns.
 */
#include "kit/texts.h"

#include <vector>

#include "i18n/pack_locale.h"

namespace qrv::kit {

bool IsRussian(std::u16string_view languageName) {
    return PackLocaleName(languageName) == "ru";
}

std::u16string_view Pick(const Text& text, std::u16string_view languageName) {
    // Russian is picked only when that translation is not empty; otherwise English.
    return IsRussian(languageName) && !text.russian.empty() ? text.russian : text.english;
}

std::u16string Format(std::u16string_view pattern, std::initializer_list<std::u16string_view> arguments) {
    const std::vector<std::u16string_view> values(arguments);
    std::u16string result;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char16_t next = i + 1 < pattern.size() ? pattern[i + 1] : u'\0';
        if (pattern[i] == u'%' && next == u'%') {
            result.push_back(u'%');
            ++i;
        } else if (pattern[i] == u'%' && next >= u'1' && next <= u'9' && size_t(next - u'1') < values.size()) {
            result += values[next - u'1'];
            ++i;
        } else {
            result.push_back(pattern[i]);
        }
    }
    return result;
}

}  // namespace qrv::kit
