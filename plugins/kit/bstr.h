#pragma once
#include <string>
#include <string_view>

#include "u_plug_info.h"

namespace qrv::kit {

// A host string: read no further than its length and its first NUL; null is empty.
std::u16string FromBstr(const QRV_OLECHAR* text);
// A new OLE string the caller frees with SysFreeString; null for empty text. Throws std::bad_alloc.
QRV_BSTR ToBstr(std::u16string_view text);

// Frees what it holds when it goes, for strings the plug-in hands to the host or receives from it.
class OwnedBstr {
public:
    OwnedBstr() = default;
    explicit OwnedBstr(std::u16string_view text) : text_(ToBstr(text)) {}
    ~OwnedBstr() { SysFreeString(text_); }
    OwnedBstr(const OwnedBstr&) = delete;
    OwnedBstr& operator=(const OwnedBstr&) = delete;

    QRV_BSTR Get() const { return text_; }
    QRV_BSTR* Address() { return &text_; }  // for the host to store into (freeing what was there)

private:
    QRV_BSTR text_ = nullptr;
};

}  // namespace qrv::kit
