#pragma once
#include <cstdint>

#include "u_plug_info.h"

namespace qrv {

class PluginHost;

// The host object handed to plug-ins and the test module: IQRVCore's slot table over the plug-in host, and
// IQRVCoreEx's and IQRVAnswerCheck's beside it, one object with one count of references.
// Plug-ins may keep it with their own AddRef; it frees itself with its last Release. Once the host is
// gone (Detach) every operation does nothing, so a plug-in that outlives the host cannot reach freed state.
class TQRVCore final : public IQRVCore, public IQRVCoreEx, public IQRVAnswerCheck {
public:
    // A new host object holding one reference, the caller's.
    static TQRVCore* Create(PluginHost& host);
    void Detach() { host_ = nullptr; }
    uint32_t References() const { return references_; }

private:
    explicit TQRVCore(PluginHost& host);
    static TQRVCore& Self(IQRVCore* self) { return *static_cast<TQRVCore*>(self); }
    static TQRVCore& Self(IQRVCoreEx* self) { return *static_cast<TQRVCore*>(self); }
    static TQRVCore& Self(IQRVAnswerCheck* self) { return *static_cast<TQRVCore*>(self); }

    static QRV_HRESULT QRV_STDCALL QueryInterface(IQRVCore* self, const QRV_GUID* iid, void** object);
    static uint32_t QRV_STDCALL AddRef(IQRVCore* self);
    static uint32_t QRV_STDCALL Release(IQRVCore* self);
    static void QRV_STDCALL GetLanguage(QRV_BSTR* value, IQRVCore* self);
    static void QRV_STDCALL GetPluginsPath(QRV_BSTR* value, IQRVCore* self);
    static void QRV_STDCALL DoCommand(IQRVCore* self, int32_t command);
    static uint8_t QRV_STDCALL SetServiceText(IQRVCore* self, const TSvcTextInfo* text);
    static uint8_t QRV_STDCALL SetTrOptions(IQRVCore* self, const TTrOptions* options);
    static void QRV_STDCALL LockTraining(IQRVCore* self, uint32_t lock);
    static TBases* QRV_STDCALL GetBases(IQRVCore* self);

    static QRV_HRESULT QRV_STDCALL QueryInterfaceEx(IQRVCoreEx* self, const QRV_GUID* iid, void** object);
    static uint32_t QRV_STDCALL AddRefEx(IQRVCoreEx* self);
    static uint32_t QRV_STDCALL ReleaseEx(IQRVCoreEx* self);
    static const TTrOptions* QRV_STDCALL GetTrOptions(IQRVCoreEx* self);
    static uint8_t QRV_STDCALL SetLastingServiceText(IQRVCoreEx* self, const TSvcTextInfo* text);

    static QRV_HRESULT QRV_STDCALL QueryInterfaceCheck(IQRVAnswerCheck* self, const QRV_GUID* iid, void** object);
    static uint32_t QRV_STDCALL AddRefCheck(IQRVAnswerCheck* self);
    static uint32_t QRV_STDCALL ReleaseCheck(IQRVAnswerCheck* self);
    static const TAnswerCheck* QRV_STDCALL GetAnswerCheck(IQRVAnswerCheck* self);

    static const IQRVCoreVtbl kSlots;
    static const IQRVCoreExVtbl kExSlots;
    static const IQRVAnswerCheckVtbl kCheckSlots;
    PluginHost* host_;
    uint32_t references_ = 1;
};

}  // namespace qrv
