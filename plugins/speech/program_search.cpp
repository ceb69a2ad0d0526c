/*
 * Searches the folders of a PATH-style value, in order, for a regular file the user may run, and
 * supplies the process's own PATH or the system's default path when PATH is unset.
 */
#include "speech/program_search.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace qrv::speech {

namespace {

bool IsRunnableFile(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) && access(file.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::filesystem::path> FindProgram(std::string_view name, std::string_view searchPath) {
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    while (true) {
        const size_t colon = searchPath.find(':');
        const std::filesystem::path folder(searchPath.substr(0, colon));
        // Each entry is tried only when absolute: for "bin::/usr/bin" the entries "bin" and "" are
        // skipped and only /usr/bin/name is checked.
        if (folder.is_absolute() && IsRunnableFile(folder / name)) return folder / name;
        if (colon == std::string_view::npos) return std::nullopt;
        searchPath.remove_prefix(colon + 1);
    }
}

std::string ProcessSearchPath() {
    if (const char* path = std::getenv("PATH")) return path;
    // With no buffer, confstr returns the size the value needs including its NUL, or 0 when there
    // is none, and an empty string then goes back.
    std::string fallback(confstr(_CS_PATH, nullptr, 0), '\0');
    if (fallback.empty()) return fallback;
    confstr(_CS_PATH, fallback.data(), fallback.size());
    fallback.pop_back();  // the NUL confstr writes
    return fallback;
}

}  // namespace qrv::speech
