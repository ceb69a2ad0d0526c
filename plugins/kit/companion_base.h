#pragma once
#include <filesystem>
#include <string_view>

namespace qrv::kit {

// A base a plug-in writes from another one lies beside it, named "<base name without .qrv><suffix>.qrv".
std::filesystem::path CompanionBase(const std::filesystem::path& base, std::string_view suffix);

// Whether the base's name without its .qrv ends in the suffix (letter case ignored, as in ".QRV").
bool IsCompanionBase(const std::filesystem::path& base, std::string_view suffix);

}  // namespace qrv::kit
