/*
 * Converts between the host's OLE strings and std::u16string; null and empty map to each other,
 * and a failed allocation becomes std::bad_alloc.
 */
#include "kit/bstr.h"

#include <new>

namespace qrv::kit {

std::u16string FromBstr(const QRV_OLECHAR* text) {
    if (!text) return {};
    const uint32_t length = SysStringLen(text);
    std::u16string result;
    // Stops at the first NUL even when the recorded length runs further.
    for (uint32_t i = 0; i < length && text[i] != 0; ++i) result.push_back(text[i]);
    return result;
}

QRV_BSTR ToBstr(std::u16string_view text) {
    if (text.empty()) return nullptr;
    if (text.size() > UINT32_MAX) throw std::bad_alloc();
    QRV_BSTR result = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
    if (!result) throw std::bad_alloc();
    return result;
}

}  // namespace qrv::kit
