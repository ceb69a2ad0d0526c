#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qrv {

// The string resources (RT_STRING) of one Windows library file, read without the Windows loader so that
// language packs built for Windows work unchanged. Every offset in the file is checked: a broken file
// either does not load or simply lacks texts.
class StringTable {
public:
    // Larger files are refused; language packs are a few kilobytes.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    // nullopt when the bytes are not a loadable PE image (PE32 or PE32+), have more than 96 sections or
    // exceed kMaxFileBytes. A valid image without resources or without string tables loads and has no
    // strings.
    static std::optional<StringTable> FromBytes(std::span<const uint8_t> bytes);
    // nullopt when the file cannot be read, is not a regular file or exceeds kMaxFileBytes.
    static std::optional<StringTable> FromFile(const std::filesystem::path& file);

    // The whole text of string id; empty when absent. Texts come in blocks of 16 ids; of the languages a
    // block exists in, the first in directory order whose data lies in the file is used for all 16.
    std::u16string Load(uint32_t id) const;
    // The primary language (the low ten bits of the language id, LANG_RUSSIAN for a Russian table) of the
    // texts: that of the first block; nullopt without texts or when that block's language has a name
    // instead of an id.
    std::optional<uint16_t> PrimaryLanguage() const;

private:
    static std::optional<StringTable> FromOwnedBytes(std::vector<uint8_t> bytes);

    struct Extent {
        std::size_t offset = 0;
        std::size_t size = 0;
        std::optional<uint16_t> language;  // the language id the block's data is filed under
    };

    std::vector<uint8_t> bytes_;
    std::map<uint16_t, Extent> blocks_;  // block id -> its data within bytes_
};

}  // namespace qrv
