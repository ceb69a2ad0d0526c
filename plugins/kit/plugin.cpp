/*
 * Bridges the host's C interface to a C++ class: Slots holds one static function per table entry,
 * and each finds its Plugin through the owner pointer stored after the interface in Object. Every
 * slot first reports its name to OnSlotCalled, then runs its handler inside Barrier. The count
 * starts at 1 for the host, and the last Release drops the window and then the object.
 */
#include "kit/plugin.h"

#include "kit/bstr.h"
#include "u_plug_msg.h"

namespace qrv::kit {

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
        // A null out-pointer is refused before anything is written; otherwise it is cleared first,
        // so a refused interface leaves null.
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
        // After Destroy the object is gone; only the local count is returned.
        if (left == 0) Barrier([&] { plugin.Destroy(); });
        return left;
    }
    static TPlugInfo* QRV_STDCALL GetPluginInfo(IQRVPlugin* self) {
        Notify(self, "GetPluginInfo");
        return &Of(self).info_;
    }
    static void QRV_STDCALL HandleMessage(IQRVPlugin* self, int32_t code) {
        Notify(self, "HandleMessage");
        Barrier([&] {
            Plugin& plugin = Of(self);
            // The language is followed before OnMessage, so that handler already sees the new
            // Language().
            if (code == PM_OPTIONS_CHANGED) plugin.FollowLanguage();
            plugin.OnMessage(code);
        });
    }
    static void QRV_STDCALL HandleTrInfo(IQRVPlugin* self, const TTrInfo* info) {
        Notify(self, "HandleTrInfo");
        if (info) Barrier([&] { Of(self).OnTrInfo(*info); });
    }
    static void QRV_STDCALL ShowOptions(IQRVPlugin* self) {
        Notify(self, "ShowOptions");
        Barrier([&] {
            Plugin& plugin = Of(self);
            plugin.OnShowOptions();
            plugin.ShowOptionsWindow();
        });
    }
    static void QRV_STDCALL HandleTrOptions(IQRVPlugin* self, const TTrOptions* options) {
        Notify(self, "HandleTrOptions");
        if (!options) return;
        Barrier([&] {
            Plugin& plugin = Of(self);
            // host_ is told the options before OnTrOptions runs.
            plugin.host_.NoteOptions(*options);
            plugin.OnTrOptions(*options);
        });
    }
    static constexpr IQRVPluginVtbl kTable = {QueryInterface, AddRef,       Release,     GetPluginInfo,
                                              HandleMessage,  HandleTrInfo, ShowOptions, HandleTrOptions};
};

Plugin::Plugin(IQRVCore* core, Description description)
    : object_{{&Slots::kTable}, this}, host_(core), description_(description), language_(host_.Language()) {
    Describe();
}

Plugin::~Plugin() {
    FreeInfoTexts();
}

Plugin& Plugin::Of(IQRVPlugin* self) {
    // This holds because iface is Object's first member, so the interface pointer the host holds
    // is also the Object's address.
    return *reinterpret_cast<Object*>(self)->owner;
}

std::filesystem::path Plugin::PluginsFile(std::string_view name) {
    if (!folder_) folder_ = host_.PluginsFolder();
    return *folder_ / name;
}

// The window goes first: it may follow what the plug-in's own members hold.
void Plugin::Destroy() {
    window_.reset();
    delete this;
}

void Plugin::FollowLanguage() {
    std::u16string now = host_.Language();
    if (now == language_) return;
    language_ = std::move(now);
    // The old texts are freed before Describe replaces their pointers.
    FreeInfoTexts();
    Describe();
    OnLanguageChanged();
}

void Plugin::ShowOptionsWindow() {
    // A window still shown is only brought forward; a closed one is dropped before a new one is
    // made in the current language.
    if (!window_ || !window_->Visible()) {
        window_.reset();
        window_ = MakeOptionsWindow();
    }
    if (window_) window_->Show();
}

// The host reads the description again at the next selection of the plug-in's row.
void Plugin::Describe() {
    info_.Name = ToBstr(Pick(description_.name, language_));
    info_.Author = ToBstr(Pick(description_.author, language_));
    info_.Description = ToBstr(Pick(description_.description, language_));
    info_.VersionMajor = description_.versionMajor;
    info_.VersionMinor = description_.versionMinor;
    info_.SdkMajor = QRV_SDK_VERSION_MAJOR;
    info_.SdkMinor = QRV_SDK_VERSION_MINOR;
}

void Plugin::FreeInfoTexts() {
    SysFreeString(info_.Name);
    SysFreeString(info_.Author);
    SysFreeString(info_.Description);
    // Nulled so no pointer to freed text stays in info_ until the next Describe.
    info_.Name = info_.Author = info_.Description = nullptr;
}

}  // namespace qrv::kit
