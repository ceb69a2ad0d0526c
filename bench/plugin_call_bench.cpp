#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "plugin_host/crash_guard.h"
#include "plugin_host/plugin_host.h"
#include "u_plug_msg.h"

namespace qrv {
namespace {

class NoServices : public HostServices {
public:
    std::u16string GetLanguage() override { return {}; }
    void DoCommand(int32_t) override {}
    bool SetServiceText(const ServiceText&) override { return false; }
    bool SetLastingServiceText(const ServiceText&) override { return false; }
    TrOptions GetTrOptions() override { return {}; }
    void SetTrOptions(const TrOptions&) override {}
    void LockTraining(bool) override {}
    AnswerCheck LastAnswerCheck() override { return {}; }
    std::array<std::string, 5> GetBases() override { return {}; }
    std::u16string PluginMark(bool) override { return {}; }
    void ShowMessage(const std::u16string&) override {}
    void ShowError(const std::u16string&) override {}
    void PluginRowsChanged() override {}
    void SwitchPlugControls() override {}
};

// The host over a program folder whose one plug-in, switched on, does nothing.
class HostWithNoOpPlugin {
public:
    HostWithNoOpPlugin() : folder_(MakeFolder()), settings_(folder_ / "settings.ini") {
        std::filesystem::create_directories(folder_ / "Plugins");
        std::filesystem::copy_file(QRV_NOOP_PLUGIN, folder_ / "Plugins" / "noop.so");
        settings_.WriteInteger("Plugins", "noop.so", 1);
        host.CreateCore(folder_, services_);
        host.LoadPlugins(settings_);
    }
    ~HostWithNoOpPlugin() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    IQRVPlugin* Plugin() const { return host.Slot(0).plugin; }
    const CrashRecord* Record() const { return host.Slot(0).crashRecord.get(); }

    PluginHost host;

private:
    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qrv-bench-XXXXXX").string();
        return mkdtemp(pattern.data());
    }
    std::filesystem::path folder_;
    NoServices services_;
    IniFile settings_;
};

// The bare call into the plug-in, as the host made it before it was guarded.
void PluginCallUnguarded(benchmark::State& state) {
    HostWithNoOpPlugin lab;
    IQRVPlugin* plugin = lab.Plugin();
    for (auto _ : state) plugin->lpVtbl->HandleMessage(plugin, PM_ANSWER_CHECKED);
}
BENCHMARK(PluginCallUnguarded);

// The same call with the mark of the library in progress set before and put back after.
void PluginCallGuarded(benchmark::State& state) {
    HostWithNoOpPlugin lab;
    IQRVPlugin* plugin = lab.Plugin();
    const CrashRecord* record = lab.Record();
    for (auto _ : state) {
        const GuardedCall guard(record);
        plugin->lpVtbl->HandleMessage(plugin, PM_ANSWER_CHECKED);
    }
}
BENCHMARK(PluginCallGuarded);

// A whole broadcast to the one plug-in (and to no test module), guard included.
void BroadcastToOneNoOpPlugin(benchmark::State& state) {
    HostWithNoOpPlugin lab;
    for (auto _ : state) lab.host.SendMessage(PM_ANSWER_CHECKED);
}
BENCHMARK(BroadcastToOneNoOpPlugin);

}  // namespace
}  // namespace qrv
