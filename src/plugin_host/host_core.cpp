/*
 * Implements the host object's three slot tables as static functions that recover the one TQRVCore
 * from whichever interface pointer a plug-in passes in. All three views share one reference count,
 * and each operation is forwarded to the PluginHost while it is attached. Every entry opens a
 * GuardedCall with no record before doing anything else, so a crash there is blamed on the
 * program, not on the plug-in that called. After Detach, host_ is null and the operations fall
 * back to empty static records, 0 or no effect. Release deletes the object when the shared count
 * reaches zero.
 */
#include "plugin_host/host_core.h"

#include "plugin_host/crash_guard.h"
#include "plugin_host/plugin_host.h"

namespace qrv {

namespace {

// The ids QueryInterface compares against. IUnknown and the base interface both map to the
// IQRVCore view.
const QRV_GUID kIidUnknown = QRV_IID_IUNKNOWN_INIT;
const QRV_GUID kIidQrv = QRV_IID_QRV_INIT;
const QRV_GUID kIidQrvCoreEx = QRV_IID_QRV_CORE_EX_INIT;
const QRV_GUID kIidQrvAnswerCheck = QRV_IID_QRV_ANSWER_CHECK_INIT;

// Records nobody fills, for GetBases, GetTrOptions and GetAnswerCheck once the host is gone.
TBases gNoBases{};
// Value-initialised, so every field of these records, string pointers included, is zero or null.
const TTrOptions gNoOptions{};
const TAnswerCheck gNoAnswerCheck{};

}  // namespace

// Every operation is the host's own code, also when a plug-in calls it from inside a call into the plug-in: a
// crash in it names no plug-in.
const IQRVCoreVtbl TQRVCore::kSlots = {
    &TQRVCore::QueryInterface, &TQRVCore::AddRef,    &TQRVCore::Release,        &TQRVCore::GetLanguage,
    &TQRVCore::GetPluginsPath, &TQRVCore::DoCommand, &TQRVCore::SetServiceText, &TQRVCore::SetTrOptions,
    &TQRVCore::LockTraining,   &TQRVCore::GetBases,
};

// The first three slots of each extra table forward to the IQRVCore versions, so one count covers
// every view.
const IQRVCoreExVtbl TQRVCore::kExSlots = {
    &TQRVCore::QueryInterfaceEx,      &TQRVCore::AddRefEx, &TQRVCore::ReleaseEx, &TQRVCore::GetTrOptions,
    &TQRVCore::SetLastingServiceText,
};

const IQRVAnswerCheckVtbl TQRVCore::kCheckSlots = {
    &TQRVCore::QueryInterfaceCheck,
    &TQRVCore::AddRefCheck,
    &TQRVCore::ReleaseCheck,
    &TQRVCore::GetAnswerCheck,
};

// Each base gets its own table. The three base subobjects lie at different addresses, which is why
// Self has one static_cast per interface to get back to the whole object.
TQRVCore::TQRVCore(PluginHost& host)
    : IQRVCore{&kSlots}, IQRVCoreEx{&kExSlots}, IQRVAnswerCheck{&kCheckSlots}, host_(&host) {}

// references_ starts at 1 from its initializer. That reference belongs to the caller, here the
// PluginHost.
TQRVCore* TQRVCore::Create(PluginHost& host) {
    return new TQRVCore(host);
}

QRV_HRESULT QRV_STDCALL TQRVCore::QueryInterface(IQRVCore* self, const QRV_GUID* iid, void** object) {
    const GuardedCall hostCode(nullptr);
    // A null out-pointer is refused without writing anything. Otherwise it is cleared first, so
    // every later failure, a null iid included, leaves it null.
    if (!object) return QRV_E_POINTER;
    *object = nullptr;
    if (!iid) return QRV_E_POINTER;
    TQRVCore& core = Self(self);
    // Each view handed out is a different address of the same object. A caller must release
    // through a view it got, never through a cast of its own.
    if (qrv_IsEqualGUID(iid, &kIidUnknown) || qrv_IsEqualGUID(iid, &kIidQrv))
        *object = static_cast<IQRVCore*>(&core);
    else if (qrv_IsEqualGUID(iid, &kIidQrvCoreEx))
        *object = static_cast<IQRVCoreEx*>(&core);
    else if (qrv_IsEqualGUID(iid, &kIidQrvAnswerCheck))
        *object = static_cast<IQRVAnswerCheck*>(&core);
    else
        return QRV_E_NOINTERFACE;
    // Only a successful query counts. For example, the count is 1 after Create, becomes 2 after a
    // query for IQRVCoreEx, and returns to 1 after ReleaseEx.
    ++core.references_;
    return QRV_S_OK;
}

QRV_HRESULT QRV_STDCALL TQRVCore::QueryInterfaceEx(IQRVCoreEx* self, const QRV_GUID* iid, void** object) {
    // &Self(self) converts implicitly back to IQRVCore*, so one QueryInterface serves all three
    // views.
    return QueryInterface(&Self(self), iid, object);
}

uint32_t QRV_STDCALL TQRVCore::AddRefEx(IQRVCoreEx* self) {
    return AddRef(&Self(self));
}

uint32_t QRV_STDCALL TQRVCore::ReleaseEx(IQRVCoreEx* self) {
    return Release(&Self(self));
}

const TTrOptions* QRV_STDCALL TQRVCore::GetTrOptions(IQRVCoreEx* self) {
    const GuardedCall hostCode(nullptr);
    PluginHost* host = Self(self).host_;
    // Returns the host's own record, which stays valid until the next GetTrOptions refills it.
    // After Detach it returns the shared empty record instead.
    return host ? host->GetTrOptions() : &gNoOptions;
}

uint8_t QRV_STDCALL TQRVCore::SetLastingServiceText(IQRVCoreEx* self, const TSvcTextInfo* text) {
    const GuardedCall hostCode(nullptr);
    PluginHost* host = Self(self).host_;
    // 0 tells the plug-in the text was not shown, which is also the answer once the host is gone.
    return host ? host->SetLastingServiceText(text) : 0;
}

QRV_HRESULT QRV_STDCALL TQRVCore::QueryInterfaceCheck(IQRVAnswerCheck* self, const QRV_GUID* iid, void** object) {
    return QueryInterface(&Self(self), iid, object);
}

uint32_t QRV_STDCALL TQRVCore::AddRefCheck(IQRVAnswerCheck* self) {
    return AddRef(&Self(self));
}

uint32_t QRV_STDCALL TQRVCore::ReleaseCheck(IQRVAnswerCheck* self) {
    return Release(&Self(self));
}

const TAnswerCheck* QRV_STDCALL TQRVCore::GetAnswerCheck(IQRVAnswerCheck* self) {
    const GuardedCall hostCode(nullptr);
    PluginHost* host = Self(self).host_;
    return host ? host->GetAnswerCheck() : &gNoAnswerCheck;
}

uint32_t QRV_STDCALL TQRVCore::AddRef(IQRVCore* self) {
    const GuardedCall hostCode(nullptr);
    return ++Self(self).references_;
}

uint32_t QRV_STDCALL TQRVCore::Release(IQRVCore* self) {
    const GuardedCall hostCode(nullptr);
    TQRVCore& core = Self(self);
    // The count is copied into a local before the delete, so the return value never reads the
    // freed object. The host is not told of the deletion; it drops its own reference only after
    // Detach.
    const uint32_t left = --core.references_;
    if (left == 0) delete &core;
    return left;
}

void QRV_STDCALL TQRVCore::GetLanguage(QRV_BSTR* value, IQRVCore* self) {
    const GuardedCall hostCode(nullptr);
    if (PluginHost* host = Self(self).host_) host->GetLanguage(value);
}

void QRV_STDCALL TQRVCore::GetPluginsPath(QRV_BSTR* value, IQRVCore* self) {
    const GuardedCall hostCode(nullptr);
    if (PluginHost* host = Self(self).host_) host->GetPluginsPath(value);
}

void QRV_STDCALL TQRVCore::DoCommand(IQRVCore* self, int32_t command) {
    const GuardedCall hostCode(nullptr);
    if (PluginHost* host = Self(self).host_) host->DoCommand(command);
}

uint8_t QRV_STDCALL TQRVCore::SetServiceText(IQRVCore* self, const TSvcTextInfo* text) {
    const GuardedCall hostCode(nullptr);
    PluginHost* host = Self(self).host_;
    return host ? host->SetServiceText(text) : 0;
}

uint8_t QRV_STDCALL TQRVCore::SetTrOptions(IQRVCore* self, const TTrOptions* options) {
    const GuardedCall hostCode(nullptr);
    if (PluginHost* host = Self(self).host_) host->SetTrOptions(options);
    // Reports 1 whether or not the host is attached and whatever the host did with the options.
    return 1;
}

void QRV_STDCALL TQRVCore::LockTraining(IQRVCore* self, uint32_t lock) {
    const GuardedCall hostCode(nullptr);
    if (PluginHost* host = Self(self).host_) host->LockTraining(lock);
}

TBases* QRV_STDCALL TQRVCore::GetBases(IQRVCore* self) {
    const GuardedCall hostCode(nullptr);
    PluginHost* host = Self(self).host_;
    // gNoBases is the only fallback that is not const, because this slot returns a non-const
    // pointer.
    return host ? host->GetBases() : &gNoBases;
}

}  // namespace qrv
