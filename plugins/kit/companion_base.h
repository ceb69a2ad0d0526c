#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace qrv::kit {

// The companion bases the bundled plug-ins write beside a base.
inline constexpr std::string_view kMistakesSuffix = " - mistakes";
inline constexpr std::string_view kDueSuffix = " - due";

// A base a plug-in writes from another one lies beside it, named "<base name without .qrv><suffix>.qrv".
std::filesystem::path CompanionBase(const std::filesystem::path& base, std::string_view suffix);

// Whether the base's name without its .qrv ends in the suffix (letter case ignored, as in ".QRV").
bool IsCompanionBase(const std::filesystem::path& base, std::string_view suffix);

// The base a companion's name says it comes from ("X - due.qrv": "X.qrv"), for any kind of companion;
// nothing for a base not named as one.
std::optional<std::filesystem::path> NamedOrigin(const std::filesystem::path& base);

}  // namespace qrv::kit
