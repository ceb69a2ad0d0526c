#pragma once
#include <string>
#include <string_view>

#include "u_plug_info.h"

namespace qrv {

// The text of an OLE string from a plug-in; null is empty. Reads no further than the length before the
// text says, and no further than the first NUL, so a plain literal passed by mistake is still read safely.
std::u16string FromOle(const QRV_OLECHAR* text);

// A new OLE string for a plug-in, on the SDK's malloc layout; null for an empty text. Throws
// std::bad_alloc when the memory is not there.
QRV_BSTR AllocOle(std::u16string_view text);

// Stores `text` into a plug-in's variable as the host interface does: what the variable held is released.
void ReplaceOle(QRV_BSTR& variable, std::u16string_view text);

}  // namespace qrv
