/*
 * Lists the languages of the packs in a Langs folder and finds a pack file by a stored language
 * name. It matches the name against the list, then builds the path from the listed name.
 */
#include "i18n/pack_lookup.h"

#include <algorithm>

#include "i18n/pack_texts.h"
#include "platform/folder_search.h"
#include "platform/program_files.h"
#include "platform/text.h"

namespace qrv {

namespace {

std::string LanguageOf(std::string fileName) {
    const std::string_view extension = kPackExtension;
    // Only the first occurrence of the pack extension is removed, wherever it stands in the name.
    if (auto at = fileName.find(extension); at != std::string::npos) fileName.erase(at, extension.size());
    return fileName;
}

}  // namespace

std::vector<std::u16string> PackLanguages(const std::filesystem::path& langsFolder) {
    std::vector<std::u16string> languages;
    for (const std::string& file : FindFilesInFolderOrder(langsFolder, kPackExtension))
        languages.push_back(FromStore(LanguageOf(file)));
    return languages;
}

std::optional<size_t> FindLanguage(const std::vector<std::u16string>& languages, std::u16string_view wanted) {
    const auto found = std::find_if(languages.begin(), languages.end(),
                                    [&](const std::u16string& language) { return SameIgnoringCase(language, wanted); });
    // The first match in folder order is taken.
    if (found == languages.end()) return std::nullopt;
    return static_cast<size_t>(found - languages.begin());
}

std::filesystem::path FindPackFile(const std::filesystem::path& langsFolder, std::u16string_view wanted) {
    const std::vector<std::u16string> languages = PackLanguages(langsFolder);
    const std::optional<size_t> found = FindLanguage(languages, wanted);
    if (!found) return {};
    // The path uses the listed spelling, so "русский" opens the file of "Русский". The empty part
    // adds the trailing separator that PackFile's string joining needs.
    return PackFile(langsFolder / "", languages[*found]);
}

}  // namespace qrv
