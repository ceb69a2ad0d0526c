#pragma once

#include <cstdint>
#include <vector>

namespace qrv::rc {

constexpr uint16_t kRtString = 6;

// One resource with numeric type and name ids.
struct Resource {
    uint16_t type = 0;
    uint16_t name = 0;
    uint16_t language = 0;
    std::vector<uint8_t> data;
};

// A resource-only PE32 (i386) DLL, as LoadLibrary and LoadStringW expect it: no code, no entry point,
// one .rsrc section. Resources must be unique by (type, name, language); the output is reproducible
// (no time stamp).
std::vector<uint8_t> WriteResourceDll(std::vector<Resource> resources);

}  // namespace qrv::rc
