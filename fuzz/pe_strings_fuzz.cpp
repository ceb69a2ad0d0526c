// libFuzzer target: any bytes given to the language-pack reader load or not, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/pe_strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto table = qrv::StringTable::FromBytes({data, size});
    if (!table) return 0;
    // The pack ids and a few blocks beyond, then an id taken from the input to reach any block.
    for (uint32_t id = 0; id < 2048; ++id) table->Load(id);
    uint32_t id = 0;
    std::memcpy(&id, data + size - sizeof id, sizeof id);  // a loaded image is far longer than 4 bytes
    table->Load(id);
    return 0;
}
