#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qrv::spy {

// Replaces `file` by `bytes` atomically through the program's file writer: on failure the old file stays
// as it was and the system's reason comes back.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace qrv::spy
