/*
 * Maps a pack's name to a locale code by a case-insensitive search of a fixed list.
 */
#include "i18n/pack_locale.h"

#include <utility>

#include "platform/text.h"

namespace qrv {

std::string PackLocaleName(std::u16string_view packName) {
    static constexpr std::pair<std::u16string_view, const char*> kKnown[] = {
        {u"English", "en"},   {u"Russian", "ru"},  {u"Ukrainian", "uk"}, {u"German", "de"},  {u"French", "fr"},
        {u"Spanish", "es"},   {u"Italian", "it"},  {u"Polish", "pl"},    {u"Czech", "cs"},   {u"Slovak", "sk"},
        {u"Bulgarian", "bg"}, {u"Croatian", "hr"}, {u"Hungarian", "hu"}, {u"Finnish", "fi"}, {u"Latvian", "lv"},
        {u"Danish", "da"},    {u"Dutch", "nl"},    {u"Catalan", "ca"},   {u"Turkish", "tr"}, {u"Arabic", "ar"},
        {u"Hebrew", "he"},    {u"Persian", "fa"},  {u"Japanese", "ja"},  {u"Korean", "ko"},  {u"Chinese", "zh_CN"},
        {u"Русский", "ru"},
    };
    // The first matching name wins. An unknown name gives an empty string, which
    // PrimaryLanguageOfLocale turns into nullopt because it matches no code. "Chinese" gives
    // "zh_CN", which that function reads as "zh".
    for (const auto& [name, code] : kKnown)
        if (SameIgnoringCase(name, packName)) return code;
    return {};
}

}  // namespace qrv
