#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "platform/shared_library.h"
#include "plugin_host/crash_record.h"
#include "plugin_host/host_records.h"
#include "plugin_host/host_services.h"
#include "plugin_host/noted_code.h"
#include "plugin_host/test_module_host.h"
#include "u_plug_info.h"

namespace qrv {

class TQRVCore;

inline constexpr int kPluginSlots = 101;      // slots 0 to 100
inline constexpr int kLoadablePlugins = 100;  // loading and listing stop before slot 100

// One place for a library of the plug-ins folder.
struct PluginSlot {
    std::string fileName;    // as the folder listed it (8-bit store); empty: no library
    bool storable = false;   // the name can be a key of section "Plugins"
    std::string loadedFrom;  // the file the library below was loaded from
    std::unique_ptr<SharedLibrary> library;
    std::unique_ptr<CrashRecord> crashRecord;  // names the library while the host calls it
    NotedCode code;                            // the library's code, blamed on the record above
    IQRVPlugin* plugin = nullptr;              // one counted reference, the host's
    std::u16string name;
    const TPlugInfo* description = nullptr;  // what GetPluginInfo returned when the row was selected last
    int32_t state = 0;                       // 1 on, 0 off; other stored values list as off
};

// What the Plug-ins page shows of a selected plug-in.
struct PluginDescription {
    std::u16string name, version, author, description;
};

// Enabled states of the Plug-ins page's switch-on, switch-off and options buttons.
struct PluginButtons {
    bool on = false, off = false, options = false;
};

// The host side of the plug-in contract: the slots of the plug-ins folder, the rows of the Plug-ins page
// and the slot each one shows, the host object and the host's records, the broadcasts and the test
// module. It reaches the trainer only through HostServices.
class PluginHost {
public:
    PluginHost() = default;
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // Creates the host object; until then broadcasts reach nobody and nothing can be loaded.
    void CreateCore(const std::filesystem::path& programFolder, HostServices& services);
    IQRVCore* Core() const;

    // ---- A library that ended the last run ----
    // Before loading: reads and removes the record of the plug-in or test module that the program was
    // calling when it died. A plug-in is switched off for this run and, when it died while being loaded, not
    // loaded at this start; a test module is not loaded at this start. nullopt: no record, or one naming no
    // library of the program folder.
    std::optional<CrashedLibrary> TakeCrashRecord();
    bool TestModuleSetAside() const { return crashedModule_; }
    // Stores the plug-in of the record taken as switched off.
    void StoreCrashedPluginOff(IniFile& settings);

    // ---- The plug-ins folder and the Plug-ins page ----
    void ScanPluginsFolder();
    void LoadPlugins(IniFile& settings);
    void RebuildPluginList(IniFile& settings);
    const std::string& PluginsFolder() const { return pluginsFolder_; }
    const PluginSlot& Slot(int n) const { return slots_.at(n); }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    const std::u16string& RowText(int row) const { return rows_.at(row).text; }
    int RowSlot(int row) const { return rows_.at(row).slot; }

    // The row's plug-in was selected: its description, asked afresh; nullopt when it has none.
    std::optional<PluginDescription> SelectRow(int row);
    // The buttons for the selected row (-1: none); nullopt leaves them as they are.
    std::optional<PluginButtons> ButtonsFor(int row) const;
    void SwitchOn(int row, IniFile& settings);
    void SwitchOff(int row, IniFile& settings);
    void ShowOptions(int row);
    void SwitchAllOff();  // HC_PLUGINS_OFF; the stored states stay

    // ---- Broadcasts: switched-on plug-ins in slot order, then the test module ----
    void SendMessage(int32_t code);
    void SendTrInfo(const TrInfo& info);
    void SendTrOptions(const TrOptions& options);  // plug-ins only

    // Let tests and diagnostics see what was sent, in order.
    std::function<void(int32_t)> onMessage;
    std::function<void(const TrInfo&)> onTrInfo;
    std::function<void(const TrOptions&)> onTrOptions;

    // ---- The end of the program ----
    // From the first of these on, nothing reaches a plug-in or the test module but the last messages
    // themselves: no other broadcast, entry state, options or start, not even one asked for from inside a
    // last message, and no further library is loaded.
    void SendLastModuleMessage(int32_t code);  // PM_HOST_EXIT
    void SendLastMessage(int32_t code);        // PM_PLUGIN_STOP of closing, to every recipient
    void EndDeliveries();

    // ---- The test module ----
    bool LoadTestModule();
    bool HasTestModule() const { return module_.Loaded(); }
    void SendModuleMessage(int32_t code);  // PM_ANSWER_ENTERED
    std::optional<ModuleEntry> NextModuleEntry();

    // ---- Operations of the host interface (TQRVCore) ----
    void GetLanguage(QRV_BSTR* value);
    void GetPluginsPath(QRV_BSTR* value);
    void DoCommand(int32_t code);
    uint8_t SetServiceText(const TSvcTextInfo* text);
    void SetTrOptions(const TTrOptions* options);
    // Of IQRVCoreEx.
    uint8_t SetLastingServiceText(const TSvcTextInfo* text);
    const TTrOptions* GetTrOptions();
    // Of IQRVAnswerCheck.
    const TAnswerCheck* GetAnswerCheck();
    void LockTraining(uint32_t lock);
    TBases* GetBases();

private:
    struct Row {
        int slot;
        std::u16string text;
    };

    void PlaceFileNames(const std::vector<std::string>& names);
    PluginSlot* SlotOfFile(const std::string& fileName);
    bool CrashedLastRun(const PluginSlot& slot) const;
    bool SetAsideAtThisStart(const PluginSlot& slot) const;
    bool LoadSlot(PluginSlot& slot, IniFile& settings);
    void SetName(PluginSlot& slot, std::u16string name);
    bool AcceptVersion(const TPlugInfo& info);
    void ReleasePlugin(PluginSlot& slot);
    int32_t ReadState(const PluginSlot& slot, IniFile& settings) const;
    void WriteState(const PluginSlot& slot, int32_t state, IniFile& settings) const;
    std::u16string RowTextFor(const PluginSlot& slot);
    void AddRow(int slot);
    void RefreshRowsOf(int slot);
    PluginSlot* SlotOfRow(int row);
    bool IsRecipient(const PluginSlot& slot) const;
    using DeliveryMethod = void (PluginHost::*)(const CrashRecord*, const std::function<void()>&);
    void Broadcast(int32_t code, DeliveryMethod deliver);
    void Deliver(const CrashRecord* record, const std::function<void()>& call);
    void Call(const CrashRecord* record, const std::function<void()>& call);
    template <class Operation>
    void Safely(Operation operation);

    std::filesystem::path programFolder_;
    std::string pluginsFolder_;
    HostServices* services_ = nullptr;
    TQRVCore* core_ = nullptr;
    std::array<PluginSlot, kPluginSlots> slots_;
    std::vector<PluginSlot> detached_;  // loaded libraries whose file left the folder
    std::vector<Row> rows_;
    HostRecords records_;
    std::unique_ptr<CrashRecord> moduleRecord_;
    TestModuleHost module_;  // its noted code points at the record above
    // The plug-in that ended the last run, and whether it died while being loaded; or the test module.
    struct CrashedPlugin {
        std::string fileName;
        bool whileLoading;
    };
    std::optional<CrashedPlugin> crashedPlugin_;
    bool crashedModule_ = false;
    bool ended_ = false;
};

// The SDK version rule, as the SDK header states it (qrv_SdkVersionAccepted): a minor part counts in tenths.
bool SdkVersionAccepted(int32_t major, int32_t minor);

}  // namespace qrv
