// libFuzzer target: the language pack compiler. Any script is compiled or refused with a line number; a
// compiled pack reads back through the program's own pack reader with every text of the script (of the
// language the reader picks for each block of 16 ids).
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz_check.h"
#include "platform/pe_strings.h"
#include "qrvrc/pe_write.h"
#include "qrvrc/rc_parse.h"
#include "qrvrc/string_blocks.h"

namespace {

using Texts = std::map<uint16_t, std::u16string>;  // id -> text, of one language

// The reader takes each block of 16 ids from one of the languages that have the block.
bool BlockIsFromOneLanguage(const qrv::StringTable& table, uint16_t block, const std::map<uint16_t, Texts>& languages) {
    for (const auto& [language, texts] : languages) {
        bool all = true;
        bool any = false;
        for (uint32_t id = block * 16u; id < block * 16u + 16 && all; ++id) {
            const auto found = texts.find(static_cast<uint16_t>(id));
            any = any || found != texts.end();
            all = table.Load(id) == (found != texts.end() ? found->second : std::u16string());
        }
        if (any && all) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    const auto parsed = qrv::rc::ParseRc(script);
    if (const auto* error = std::get_if<qrv::rc::RcError>(&parsed)) {
        QRV_FUZZ_CHECK(error->line >= 1 && !error->message.empty());
        return 0;
    }
    const auto& strings = std::get<std::vector<qrv::rc::RcString>>(parsed);
    const std::vector<uint8_t> dll = qrv::rc::WriteResourceDll(qrv::rc::BuildStringBlocks(strings));
    const auto table = qrv::StringTable::FromBytes(dll);
    QRV_FUZZ_CHECK(table.has_value());

    std::map<uint16_t, std::map<uint16_t, Texts>> blocks;  // block -> language -> texts
    for (const auto& entry : strings)
        blocks[static_cast<uint16_t>(entry.id / 16)][entry.language][entry.id] = entry.text;
    for (const auto& [block, languages] : blocks) QRV_FUZZ_CHECK(BlockIsFromOneLanguage(*table, block, languages));
    return 0;
}
