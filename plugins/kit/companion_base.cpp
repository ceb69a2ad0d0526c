/*
 * Builds companion base names and reads them back: the base extension is stripped regardless of
 * ASCII letter case, a suffix is appended, and a companion's name is mapped back to the base it
 * was named from. Suffix and extension matching share one case fold, so an upper-case " - DUE"
 * still counts as the due companion.
 */
#include "kit/companion_base.h"

#include <string>

#include "platform/program_files.h"

namespace qrv::kit {

namespace {

bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    const std::string_view tail = text.substr(text.size() - end.size());
    // Only A to Z are lowered, so letters outside ASCII must match in exact case.
    const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch; };
    for (size_t i = 0; i < end.size(); ++i)
        if (lower(tail[i]) != lower(end[i])) return false;
    return true;
}

std::string NameWithoutExtension(const std::filesystem::path& base) {
    std::string name = base.filename().string();
    const std::string_view extension = kBaseExtension;
    // A name without the extension is kept whole, so the companion of "notes.txt" is "notes.txt -
    // due" followed by the base extension.
    if (EndsWithIgnoringAsciiCase(name, extension)) name.resize(name.size() - extension.size());
    return name;
}

}  // namespace

std::filesystem::path CompanionBase(const std::filesystem::path& base, std::string_view suffix) {
    return base.parent_path() / (NameWithoutExtension(base) + std::string(suffix) + kBaseExtension);
}

bool IsCompanionBase(const std::filesystem::path& base, std::string_view suffix) {
    return EndsWithIgnoringAsciiCase(NameWithoutExtension(base), suffix);
}

std::optional<std::filesystem::path> NamedOrigin(const std::filesystem::path& base) {
    // Only one suffix is stripped, so "X - due - due" leads back to "X - due", not to "X".
    for (const std::string_view suffix : {kMistakesSuffix, kDueSuffix}) {
        if (!IsCompanionBase(base, suffix)) continue;
        std::string name = NameWithoutExtension(base);
        if (name.size() == suffix.size()) return std::nullopt;  // " - due.qrv" names no base
        name.resize(name.size() - suffix.size());
        return base.parent_path() / (name + kBaseExtension);
    }
    return std::nullopt;
}

}  // namespace qrv::kit
