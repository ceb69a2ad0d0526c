#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "kit/host.h"
#include "kit/texts.h"
#include "u_plug_info.h"

namespace qrv::kit {

// What the Plug-ins page shows of a plug-in. The texts may change with the language (see Retell).
struct Description {
    std::u16string name, author, description;
    int32_t versionMajor = 1, versionMinor = 0;
};

// A description whose texts are in the program's language (its name, as GetLanguage gives it).
Description DescribeIn(std::u16string_view language, const Text& name, const Text& author, const Text& description);

// The C side of a plug-in written in C++: one IQRVPlugin whose slots forward to the virtual handlers
// below. No exception leaves a slot (the host calls it from C); one that reaches a slot is swallowed
// there, since the host has nowhere to report it. The object deletes itself with its last reference.
class Plugin {
public:
    Plugin(IQRVCore* core, Description description);
    virtual ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // The reference LoadPlugin hands to the host: one counted reference, the host's.
    IQRVPlugin* Interface() { return &object_.iface; }

protected:
    virtual void OnMessage(int32_t code) { (void)code; }
    virtual void OnTrInfo(const TTrInfo& info) { (void)info; }
    virtual void OnTrOptions(const TTrOptions& options) { (void)options; }
    virtual void OnShowOptions() {}
    // Every slot the host calls, by name, before it is handled (AddRef, Release and GetPluginInfo too).
    virtual void OnSlotCalled(const char* slot) { (void)slot; }

    Host& GetHost() { return host_; }
    // The description as GetPluginInfo hands it to the host.
    const TPlugInfo& Info() const { return info_; }
    // Describes the plug-in anew (its texts follow the language, say); the host reads it at the next
    // selection of its row.
    void Retell(const Description& description);

private:
    struct Object {
        IQRVPlugin iface;
        Plugin* owner;
    };
    struct Slots;
    static Plugin& Of(IQRVPlugin* self);

    void FillInfo(const Description& description);
    void FreeInfoTexts();

    Object object_;
    Host host_;
    TPlugInfo info_{};
    uint32_t references_ = 1;
};

// For a plug-in's LoadPlugin: makes the plug-in and hands its interface over. An error while making it
// offers no plug-in, which the host skips silently.
template <class PluginType>
void Load(IQRVPlugin** plugin, IQRVCore* core) {
    if (!plugin) return;
    *plugin = nullptr;
    if (!core) return;
    try {
        *plugin = (new PluginType(core))->Interface();
    } catch (...) {
    }
}

}  // namespace qrv::kit

// Defines the library's one export for a plug-in class constructed from the host reference.
#define QRV_KIT_EXPORT_PLUGIN(PluginType)                                         \
    QRV_EXPORT void QRV_STDCALL LoadPlugin(IQRVPlugin** plugin, IQRVCore* host) { \
        qrv::kit::Load<PluginType>(plugin, host);                                 \
    }
