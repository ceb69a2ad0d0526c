#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kit/base_entries.h"

namespace qrv::review {

// "<base name without .qrv> - due.qrv" in the base's folder.
std::filesystem::path DueBasePath(const std::filesystem::path& base);

// The entries as the editor writes a base (the trainer's own base writer).
std::string DueBaseBytes(const std::vector<kit::BaseEntry>& entries);

// The entries of a base read by the trainer's own rules; nothing when it cannot be read as a base.
std::optional<std::vector<kit::BaseEntry>> ReadBaseEntriesOf(const std::filesystem::path& base);

}  // namespace qrv::review
