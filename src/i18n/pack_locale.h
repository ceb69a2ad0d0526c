#pragma once
#include <string>
#include <string_view>

namespace qrv {

// The locale of a language pack named after its language in English, as the shipped packs are
// ("Russian" -> "ru", "Chinese" -> "zh_CN"), or a Russian pack named in Russian ("Русский"); letter case
// does not count. Empty for a name that is not known.
std::string PackLocaleName(std::u16string_view packName);

}  // namespace qrv
