#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "plugin_host/plugin_host.h"
#include "support/scripted_libraries.h"

namespace qrv::test {

// The trainer as the host sees it: records every request and answers from fields set in advance.
class FakeServices : public HostServices {
public:
    std::u16string GetLanguage() override { return language; }
    void DoCommand(int32_t code) override;
    bool SetServiceText(const ServiceText& text) override;
    bool SetLastingServiceText(const ServiceText& text) override;
    TrOptions GetTrOptions() override { return options; }
    void SetTrOptions(const TrOptions& options) override { appliedOptions.push_back(options); }
    void LockTraining(bool lock) override { locks.push_back(lock); }
    AnswerCheck LastAnswerCheck() override { return answerCheck; }
    std::array<std::string, 5> GetBases() override { return recentBases; }
    std::u16string PluginMark(bool on) override { return on ? u"On" : u"Off"; }
    void ShowMessage(const std::u16string& text) override { messages.push_back(text); }
    void ShowError(const std::u16string& text) override { errors.push_back(text); }
    void PluginRowsChanged() override { ++rowsChanged; }
    void SwitchPlugControls() override { ++plugControlsSwitched; }

    std::u16string language;
    std::array<std::string, 5> recentBases;
    TrOptions options;                       // what GetTrOptions answers
    AnswerCheck answerCheck;                 // what LastAnswerCheck answers
    std::function<void(int32_t)> onCommand;  // runs inside DoCommand, e.g. to start a nested broadcast

    std::vector<int32_t> commands;
    std::vector<ServiceText> serviceTexts;
    std::vector<ServiceText> lastingTexts;
    std::vector<TrOptions> appliedOptions;
    std::vector<bool> locks;
    std::vector<std::u16string> messages;
    std::vector<std::u16string> errors;
    int rowsChanged = 0;
    int plugControlsSwitched = 0;
};

// A throw-away program folder with a Plugins folder, real plug-in libraries built from the fixtures, the
// real host over FakeServices, and settings.ini.
class PluginLab : public ScriptedLibraries {
public:
    PluginLab();
    ~PluginLab();

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path PluginsFolder() const { return folder_ / "Plugins"; }
    void WriteSettings(const std::string& text);
    std::string ReadSettings() const;
    IniFile& Settings() { return settings_; }
    PluginHost& Host() { return *host_; }
    void LoadPlugins() { host_->LoadPlugins(settings_); }
    uint32_t CoreReferences();  // the host object's count, read through AddRef and Release

    FakeServices services;

private:
    std::unique_ptr<PluginHost> host_;
    IniFile settings_;
};

}  // namespace qrv::test
