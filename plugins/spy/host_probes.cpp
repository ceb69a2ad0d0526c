/*
 * Calls host services through the core's table and logs each one with its result. Calls that fill
 * a string or return a value run inside a Nested scope that closes before the result is logged, so
 * the record sits at the caller's depth and host callbacks land one level deeper. Calls that
 * return nothing are logged first and then made while nested.
 */
#include "spy/host_probes.h"

#include <string>

#include "kit/bstr.h"

namespace qrv::spy {

namespace {

// Stores into a variable that already holds a string, as the contract allows: the host frees it.
using StoreProc = void(QRV_STDCALL*)(QRV_BSTR* value, IQRVCore* self);

void TryStore(IQRVCore* core, CallLog& log, const char* name, StoreProc store) {
    static constexpr std::u16string_view kUnset = u"(spy: not set)";
    // A marker string the host may replace; if it comes back equal, the host left the variable
    // alone.
    QRV_BSTR value = kit::ToBstr(kUnset);
    {
        CallLog::Nested inside(log);
        store(&value, core);
    }
    const bool untouched = kit::FromBstr(value) == kUnset;
    log.Write({std::string(name) + "(&value) -> " + (untouched ? "left as it was" : QuoteBstr(value)), {}});
    // Frees whatever the variable holds now, whether the marker or the host's string.
    SysFreeString(value);
}

}  // namespace

void TryLanguage(IQRVCore* core, CallLog& log) {
    TryStore(core, log, "GetLanguage", core->lpVtbl->GetLanguage);
}

void TryPluginsPath(IQRVCore* core, CallLog& log) {
    TryStore(core, log, "GetPluginsPath", core->lpVtbl->GetPluginsPath);
}

void TryBases(IQRVCore* core, CallLog& log) {
    const TBases* bases = nullptr;
    {
        CallLog::Nested inside(log);
        bases = core->lpVtbl->GetBases(core);
    }
    if (bases)
        log.Write({"GetBases -> TBases", BasesFields(*bases)});
    else
        log.Write({"GetBases -> null", {}});
}

void TryServiceText(IQRVCore* core, CallLog& log, std::u16string_view text, int32_t colour, int32_t style) {
    kit::OwnedBstr copy(text);
    // The notice only borrows copy's string, so copy must outlive the call below.
    const TSvcTextInfo notice{copy.Get(), colour, style};
    uint8_t shown = 0;
    {
        CallLog::Nested inside(log);
        shown = core->lpVtbl->SetServiceText(core, &notice);
    }
    log.Write({"SetServiceText(TSvcTextInfo) -> " + std::to_string(shown), ServiceTextFields(notice)});
}

void TryLockTraining(IQRVCore* core, CallLog& log, uint32_t lock) {
    log.Write({"LockTraining(" + std::to_string(lock) + ")", {}});
    // Stays nested until the function returns, covering the host call and everything it sets off.
    CallLog::Nested inside(log);
    core->lpVtbl->LockTraining(core, lock);
}

void TryCommand(IQRVCore* core, CallLog& log, int32_t code) {
    log.Write({"DoCommand(" + CommandText(code) + ")", {}});
    CallLog::Nested inside(log);
    core->lpVtbl->DoCommand(core, code);
}

}  // namespace qrv::spy
