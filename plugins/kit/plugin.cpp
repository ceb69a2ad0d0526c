#include "kit/plugin.h"

#include "kit/bstr.h"

namespace qrv::kit {

Description DescribeIn(std::u16string_view language, const Text& name, const Text& author, const Text& description) {
    Description described;
    described.name = Pick(name, language);
    described.author = Pick(author, language);
    described.description = Pick(description, language);
    return described;
}

namespace {

// Runs a handler for the host: nothing may travel back into its C frames.
template <class Call>
void Barrier(Call call) noexcept {
    try {
        call();
    } catch (...) {
    }
}

}  // namespace

struct Plugin::Slots {
    static void Notify(IQRVPlugin* self, const char* slot) {
        Barrier([&] { Of(self).OnSlotCalled(slot); });
    }
    static QRV_HRESULT QRV_STDCALL QueryInterface(IQRVPlugin* self, const QRV_GUID* iid, void** object) {
        Notify(self, "QueryInterface");
        if (!object) return QRV_E_POINTER;
        *object = nullptr;
        static const QRV_GUID unknown = QRV_IID_IUNKNOWN_INIT, own = QRV_IID_QRV_INIT;
        if (!iid || !(qrv_IsEqualGUID(iid, &unknown) || qrv_IsEqualGUID(iid, &own))) return QRV_E_NOINTERFACE;
        AddRef(self);
        *object = self;
        return QRV_S_OK;
    }
    static uint32_t QRV_STDCALL AddRef(IQRVPlugin* self) {
        Notify(self, "AddRef");
        return ++Of(self).references_;
    }
    static uint32_t QRV_STDCALL Release(IQRVPlugin* self) {
        Notify(self, "Release");
        Plugin& plugin = Of(self);
        const uint32_t left = --plugin.references_;
        if (left == 0) Barrier([&] { delete &plugin; });
        return left;
    }
    static TPlugInfo* QRV_STDCALL GetPluginInfo(IQRVPlugin* self) {
        Notify(self, "GetPluginInfo");
        return &Of(self).info_;
    }
    static void QRV_STDCALL HandleMessage(IQRVPlugin* self, int32_t code) {
        Notify(self, "HandleMessage");
        Barrier([&] { Of(self).OnMessage(code); });
    }
    static void QRV_STDCALL HandleTrInfo(IQRVPlugin* self, const TTrInfo* info) {
        Notify(self, "HandleTrInfo");
        if (info) Barrier([&] { Of(self).OnTrInfo(*info); });
    }
    static void QRV_STDCALL ShowOptions(IQRVPlugin* self) {
        Notify(self, "ShowOptions");
        Barrier([&] { Of(self).OnShowOptions(); });
    }
    static void QRV_STDCALL HandleTrOptions(IQRVPlugin* self, const TTrOptions* options) {
        Notify(self, "HandleTrOptions");
        if (!options) return;
        Barrier([&] {
            Plugin& plugin = Of(self);
            plugin.host_.NoteOptions(*options);
            plugin.OnTrOptions(*options);
        });
    }
    static constexpr IQRVPluginVtbl kTable = {QueryInterface, AddRef,       Release,     GetPluginInfo,
                                              HandleMessage,  HandleTrInfo, ShowOptions, HandleTrOptions};
};

Plugin::Plugin(IQRVCore* core, Description description) : object_{{&Slots::kTable}, this}, host_(core) {
    FillInfo(description);
}

Plugin::~Plugin() {
    FreeInfoTexts();
}

Plugin& Plugin::Of(IQRVPlugin* self) {
    return *reinterpret_cast<Object*>(self)->owner;
}

void Plugin::Retell(const Description& description) {
    FreeInfoTexts();
    FillInfo(description);
}

void Plugin::FillInfo(const Description& description) {
    info_.Name = ToBstr(description.name);
    info_.Author = ToBstr(description.author);
    info_.Description = ToBstr(description.description);
    info_.VersionMajor = description.versionMajor;
    info_.VersionMinor = description.versionMinor;
    info_.SdkMajor = QRV_SDK_VERSION_MAJOR;
    info_.SdkMinor = QRV_SDK_VERSION_MINOR;
}

void Plugin::FreeInfoTexts() {
    SysFreeString(info_.Name);
    SysFreeString(info_.Author);
    SysFreeString(info_.Description);
    info_.Name = info_.Author = info_.Description = nullptr;
}

}  // namespace qrv::kit
