#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qrv::kit {

// Replaces a file's content the way the program replaces its own: the file holds either its old or its new
// content, even after a crash, and no temporary file outlives the next write. A symbolic link is written
// through; a read-only file is refused. Returns nothing once the file holds `bytes`, else the reason in the
// system's words, the file then as it was.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace qrv::kit
