#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace qrv {

class StringTable;

// The language a pack speaks, as the editor and the bundled plug-ins take it, so that both speak the
// language of the trainer's window: the primary language its texts are filed under (LANG_RUSSIAN for the
// Russian texts of a Deutsch.dll), whatever the file is called; for a pack without texts filed under a
// language, the language its name says ("Russian", "Русский"); nullopt when neither says one.
std::optional<uint16_t> SpokenLanguage(std::u16string_view packName, const StringTable* pack);

// The same for the pack of a language name in a Langs folder, found as the trainer finds it.
std::optional<uint16_t> SpokenLanguageIn(const std::filesystem::path& langsFolder, std::u16string_view packName);

}  // namespace qrv
