#include "string_blocks.h"

#include <array>
#include <map>
#include <string>
#include <utility>

namespace qrv::rc {

namespace {

constexpr std::size_t kStringsPerBlock = 16;

using Block = std::array<std::u16string, kStringsPerBlock>;

void AppendUnit(std::vector<uint8_t>& data, char16_t unit) {
    data.push_back(static_cast<uint8_t>(unit & 0xFF));
    data.push_back(static_cast<uint8_t>(unit >> 8));
}

std::vector<uint8_t> EncodeBlock(const Block& texts) {
    std::vector<uint8_t> data;
    for (const std::u16string& text : texts) {
        AppendUnit(data, static_cast<char16_t>(text.size()));
        for (char16_t unit : text) AppendUnit(data, unit);
    }
    return data;
}

}  // namespace

std::vector<Resource> BuildStringBlocks(const std::vector<RcString>& strings) {
    std::map<std::pair<uint16_t, uint16_t>, Block> blocks;  // (block id, language) -> texts
    for (const RcString& entry : strings) {
        const auto blockId = static_cast<uint16_t>(entry.id / kStringsPerBlock + 1);
        blocks[{blockId, entry.language}][entry.id % kStringsPerBlock] = entry.text;
    }
    std::vector<Resource> resources;
    for (const auto& [key, texts] : blocks)
        resources.push_back(Resource{kRtString, key.first, key.second, EncodeBlock(texts)});
    return resources;
}

}  // namespace qrv::rc
