#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/host.h"
#include "kit/options_window.h"
#include "kit/texts.h"
#include "u_plug_info.h"

namespace qrv::kit {

// What the Plug-ins page shows of a plug-in, in each language it speaks.
struct Description {
    Text name, author, description;
    int32_t versionMajor = 1, versionMinor = 0;
};

// The C side of a plug-in written in C++: one IQRVPlugin whose slots forward to the virtual handlers
// below. No exception leaves a slot (the host calls it from C); one that reaches a slot is swallowed
// there, since the host has nowhere to report it. The object deletes itself with its last reference.
//
// It keeps what every plug-in has: the program's language (read at loading and at each PM_OPTIONS_CHANGED,
// the description following it), the options window (made on ShowOptions, made afresh in the language of
// now once closed) and the plug-ins folder its files lie in.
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
    // Before the options window, if any, is shown.
    virtual void OnShowOptions() {}
    // Every slot the host calls, by name, before it is handled (AddRef, Release and GetPluginInfo too).
    virtual void OnSlotCalled(const char* slot) { (void)slot; }
    // The program's language changed (before OnMessage hears the PM_OPTIONS_CHANGED that told it).
    virtual void OnLanguageChanged() {}
    // The options window, in Language(); null for none (a plug-in without one, or no window system).
    virtual std::unique_ptr<OptionsWindow> MakeOptionsWindow() { return nullptr; }

    Host& GetHost() { return host_; }
    // The description as GetPluginInfo hands it to the host.
    const TPlugInfo& Info() const { return info_; }
    // "English" or "Russian", as Host::Language tells it.
    const std::u16string& Language() const { return language_; }
    // The options window made last, open or closed; null before the first.
    template <class Window>
    Window* OptionsWindowAs() const {
        return static_cast<Window*>(window_.get());
    }
    // A file of the plug-ins folder, which is asked of the host once, at the first need.
    std::filesystem::path PluginsFile(std::string_view name);

private:
    struct Object {
        IQRVPlugin iface;
        Plugin* owner;
    };
    struct Slots;
    static Plugin& Of(IQRVPlugin* self);

    void Describe();
    void FreeInfoTexts();
    void FollowLanguage();
    void ShowOptionsWindow();
    void Destroy();

    Object object_;
    Host host_;
    Description description_;
    std::u16string language_;
    TPlugInfo info_{};
    std::optional<std::filesystem::path> folder_;
    std::unique_ptr<OptionsWindow> window_;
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
