/*
 * Works out a pack's language from the language its texts are filed under. Only when that says
 * nothing does it use the pack's name, through PackLocaleName and PrimaryLanguageOfLocale.
 */
#include "i18n/pack_language.h"

#include "i18n/locale_language.h"
#include "i18n/pack_locale.h"
#include "i18n/pack_lookup.h"
#include "platform/pe_strings.h"

namespace qrv {

namespace {

// Texts filed as neutral are in no particular language.
constexpr uint16_t kLangNeutral = 0x00;

std::optional<uint16_t> FiledLanguage(const StringTable* pack) {
    const std::optional<uint16_t> filed = pack ? pack->PrimaryLanguage() : std::nullopt;
    // A null pack and neutral texts both give nullopt, so the name decides.
    return filed == kLangNeutral ? std::nullopt : filed;
}

}  // namespace

std::optional<uint16_t> SpokenLanguage(std::u16string_view packName, const StringTable* pack) {
    if (auto filed = FiledLanguage(pack)) return filed;
    return PrimaryLanguageOfLocale(PackLocaleName(packName));
}

std::optional<uint16_t> SpokenLanguageIn(const std::filesystem::path& langsFolder, std::u16string_view packName) {
    const std::filesystem::path file = FindPackFile(langsFolder, packName);
    // A name with no pack file, or a file that does not parse, leaves the name alone to decide.
    const std::optional<StringTable> pack = file.empty() ? std::nullopt : StringTable::FromFile(file);
    return SpokenLanguage(packName, pack ? &*pack : nullptr);
}

}  // namespace qrv
