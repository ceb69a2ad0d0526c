/*
 * Builds pack file paths, reads pack texts cut to a control's length, and fills "%s" slots in
 * language texts.
 */
#include "i18n/pack_texts.h"

#include "platform/program_files.h"
#include "platform/text.h"

namespace qrv {

namespace {

constexpr size_t kMaxTextUnits = 256;

}  // namespace

std::filesystem::path PackFile(const std::filesystem::path& langsFolder, const std::u16string& language) {
    // Plain string joining: a folder without a trailing separator would run into the file name.
    return langsFolder.string() + ToStore(language) + kPackExtension;
}

std::u16string PackText(const StringTable& table, int id) {
    std::u16string text = table.Load(static_cast<uint32_t>(id));
    if (text.size() > kMaxTextUnits) text.resize(kMaxTextUnits);
    return text;
}

std::string WithName(std::u16string_view format, const std::string& name) {
    std::string text = ToStore(format);
    // Only the first "%s" is replaced.
    if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
    return text;
}

std::string WithNames(std::u16string_view format, std::initializer_list<std::string> names) {
    std::string text = ToStore(format);
    size_t from = 0;
    for (const std::string& name : names) {
        const size_t at = text.find("%s", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, name);
        // Searching resumes after the inserted name, so "%s and %s" with the names "%s" and "b"
        // gives "%s and b". Names left over when the "%s" slots run out are ignored.
        from = at + name.size();
    }
    return text;
}

std::u16string WithText(std::u16string_view format, std::u16string_view text) {
    std::u16string result(format);
    if (auto at = result.find(u"%s"); at != std::u16string::npos) result.replace(at, 2, text);
    return result;
}

}  // namespace qrv
