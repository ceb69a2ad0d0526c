#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/scripted_plugin.h"
#include "platform/ini_file.h"
#include "plugins/plugin_host.h"

namespace qrv::test {

// The trainer as the host sees it: records every request and answers from fields set in advance.
class FakeServices : public HostServices {
public:
    std::u16string GetLanguage() override { return language; }
    void DoCommand(int32_t code) override;
    bool SetServiceText(const ServiceText& text) override;
    void SetTrOptions(const TrOptions& options) override { appliedOptions.push_back(options); }
    void LockTraining(bool lock) override { locks.push_back(lock); }
    std::array<std::string, 5> GetBases() override { return recentBases; }
    std::u16string PluginMark(bool on) override { return on ? u"On" : u"Off"; }
    void ShowMessage(const std::u16string& text) override { messages.push_back(text); }
    void ShowError(const std::u16string& text) override { errors.push_back(text); }
    void PluginRowsChanged() override { ++rowsChanged; }
    void SwitchPlugControls() override { ++plugControlsSwitched; }

    std::u16string language;
    std::array<std::string, 5> recentBases;
    std::function<void(int32_t)> onCommand;  // runs inside DoCommand, e.g. to start a nested broadcast

    std::vector<int32_t> commands;
    std::vector<ServiceText> serviceTexts;
    std::vector<TrOptions> appliedOptions;
    std::vector<bool> locks;
    std::vector<std::u16string> messages;
    std::vector<std::u16string> errors;
    int rowsChanged = 0;
    int plugControlsSwitched = 0;
};

// What a scripted plug-in or module was told.
struct Heard {
    int tag;
    int event;
    int32_t code;
    std::u16string word;  // TTrInfo.Word
    int32_t position;     // TTrInfo.Position
    TTrOptions options;   // a copy of the sent record
};

// A throw-away program folder with a Plugins folder, real plug-in libraries built from the fixtures, the
// real host over FakeServices, and settings.ini.
class PluginLab {
public:
    PluginLab();
    ~PluginLab();
    PluginLab(const PluginLab&) = delete;
    PluginLab& operator=(const PluginLab&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path PluginsFolder() const { return folder_ / "Plugins"; }
    // Copies a built fixture library into Plugins/ (or anywhere under the folder) under `name`.
    std::filesystem::path Install(const std::string& fixture, const std::string& relative);
    // Installs the scripted plug-in as Plugins/<file> and opens it ahead of the host to script it.
    ScriptedConfig& Scripted(const std::string& file, int tag, const char16_t* name = u"", int32_t sdkMajor = 1,
                             int32_t sdkMinor = 1);
    // Installs the scripted module as testmodule/testmodule.so and scripts it.
    ScriptedConfig& ScriptedModule(int tag);
    uint32_t ReferencesHeld(const std::string& relative);  // what the scripted library counts
    void* Symbol(const std::string& relative, const char* name);

    void WriteSettings(const std::string& text);
    std::string ReadSettings() const;
    IniFile& Settings() { return settings_; }
    PluginHost& Host() { return *host_; }
    void LoadPlugins() { host_->LoadPlugins(settings_); }
    uint32_t CoreReferences();  // the host object's count, read through AddRef and Release

    // Runs `reaction` whenever plug-in `tag` hears `event` (and `code`, when not 0).
    void React(int tag, int event, int32_t code, std::function<void(IQRVCore*, const void*)> reaction);
    std::vector<int32_t> MessagesTo(int tag) const;
    std::vector<int> EventsOf(int tag) const;
    long Count(int tag, int event) const;
    std::vector<Heard> heard;
    FakeServices services;

private:
    struct Reaction {
        int tag, event;
        int32_t code;
        std::function<void(IQRVCore*, const void*)> run;
    };
    static void Hook(void* context, int tag, int event, int32_t code, const void* record, IQRVCore* host);
    void* Open(const std::string& relative);

    std::filesystem::path folder_;
    IniFile settings_;
    std::map<std::string, void*> libraries_;
    std::vector<Reaction> reactions_;
    std::unique_ptr<PluginHost> host_;
};

// UTF-16 text of an OLE string, for assertions.
std::u16string Text(const QRV_OLECHAR* text);

}  // namespace qrv::test
