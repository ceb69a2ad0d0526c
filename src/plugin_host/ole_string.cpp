/*
 * Converts between std::u16string and the SDK's length-counted OLE strings, with null standing for
 * empty in both directions, and turns allocation failure into std::bad_alloc.
 */
#include "plugin_host/ole_string.h"

#include <new>

namespace qrv {

std::u16string FromOle(const QRV_OLECHAR* text) {
    if (!text) return {};
    const uint32_t length = SysStringLen(text);
    std::u16string result;
    for (uint32_t i = 0; i < length && text[i] != 0; ++i) result.push_back(text[i]);
    return result;
}

QRV_BSTR AllocOle(std::u16string_view text) {
    if (text.empty()) return nullptr;
    if (text.size() > UINT32_MAX) throw std::bad_alloc();
    QRV_BSTR result = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
    if (!result) throw std::bad_alloc();
    return result;
}

void ReplaceOle(QRV_BSTR& variable, std::u16string_view text) {
    // Allocating before freeing leaves the variable untouched when AllocOle throws.
    QRV_BSTR fresh = AllocOle(text);
    SysFreeString(variable);
    variable = fresh;
}

}  // namespace qrv
