#pragma once
#include <filesystem>
#include <string_view>

namespace qrv::sound {

// A base's sounds lie in a folder beside it, named after it: "French.qrv" keeps them in "French - sounds/".
// The folder is the one place an import writes sounds to, and the only one a sound is played from.
std::filesystem::path SoundsFolder(const std::filesystem::path& base);

// The index in that folder that ties each sound to its entry.
inline constexpr std::string_view kSoundIndexName = "sounds.tsv";

}  // namespace qrv::sound
