#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv {

// How the trainer and the editor find the language pack of a stored language name: the same way, so
// that both speak the language the user chose.

// The languages of the packs in a Langs folder, in folder order: each pack file's name without its
// first ".dll" ("Russian" for Russian.dll).
std::vector<std::u16string> PackLanguages(const std::filesystem::path& langsFolder);

// Where `wanted` is among `languages`, ignoring case in every script as Windows matches file names
// ("русский" finds "Русский"); the first of several such names.
std::optional<size_t> FindLanguage(const std::vector<std::u16string>& languages, std::u16string_view wanted);

// The pack file of the language `wanted` in a Langs folder; empty when it has none.
std::filesystem::path FindPackFile(const std::filesystem::path& langsFolder, std::u16string_view wanted);

}  // namespace qrv
