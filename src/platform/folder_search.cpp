/*
 * Lists a folder's regular files whose names end in a suffix, ignoring ASCII case, and sorts them
 * by their upper-cased names, breaking ties by the exact bytes. The listing stops at the first
 * directory error, so an unreadable folder gives whatever was gathered by then.
 */
#include "platform/folder_search.h"

#include <algorithm>

namespace qrv {

namespace {

std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return upper;
}

bool EndsWithIgnoringCase(const std::string& name, std::string_view suffix) {
    return name.size() >= suffix.size() && AsciiUpper(name.substr(name.size() - suffix.size())) == AsciiUpper(suffix);
}

bool ComesFirstInFolder(const std::string& a, const std::string& b) {
    const std::string upperA = AsciiUpper(a), upperB = AsciiUpper(b);
    // Example: "_x" and "a" compare as "_X" and "A", and since '_' is 0x5F and 'A' is 0x41, "a"
    // comes first. "Readme" and "README" tie, so the bytes decide and "README" comes first.
    return upperA != upperB ? upperA < upperB : a < b;
}

}  // namespace

std::vector<std::string> FindFilesInFolderOrder(const std::filesystem::path& folder, std::string_view suffix) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // An entry whose type cannot be read counts as not regular and is left out.
        if (it->is_regular_file(typeError) && EndsWithIgnoringCase(name, suffix)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), ComesFirstInFolder);
    return names;
}

}  // namespace qrv
