#include "i18n/pack_locale.h"

#include <algorithm>
#include <utility>

namespace qrv {

namespace {

char16_t AsciiLower(char16_t ch) {
    return ch >= u'A' && ch <= u'Z' ? static_cast<char16_t>(ch + 32) : ch;
}

bool SameIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char16_t x, char16_t y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace

std::string PackLocaleName(std::u16string_view packName) {
    static constexpr std::pair<std::u16string_view, const char*> kKnown[] = {
        {u"English", "en"},   {u"Russian", "ru"},  {u"Ukrainian", "uk"}, {u"German", "de"},  {u"French", "fr"},
        {u"Spanish", "es"},   {u"Italian", "it"},  {u"Polish", "pl"},    {u"Czech", "cs"},   {u"Slovak", "sk"},
        {u"Bulgarian", "bg"}, {u"Croatian", "hr"}, {u"Hungarian", "hu"}, {u"Finnish", "fi"}, {u"Latvian", "lv"},
        {u"Danish", "da"},    {u"Dutch", "nl"},    {u"Catalan", "ca"},   {u"Turkish", "tr"}, {u"Arabic", "ar"},
        {u"Hebrew", "he"},    {u"Persian", "fa"},  {u"Japanese", "ja"},  {u"Korean", "ko"},  {u"Chinese", "zh_CN"},
    };
    for (const auto& [name, code] : kKnown)
        if (SameIgnoringAsciiCase(name, packName)) return code;
    return {};
}

}  // namespace qrv
