/*
 * Loads plug-in libraries from the plug-ins folder into slots, tracks which are switched on,
 * builds the Plug-ins page rows, and broadcasts trainer events to the switched-on plug-ins and the
 * test module. Every call into foreign code goes through Call, which opens a GuardedCall naming
 * the slot's crash record and brackets the call as a HostRecords delivery. Deliver skips the call
 * once ended_ is set. Plug-ins call back through TQRVCore into the operations at the end of the
 * file, which run inside Safely so that no exception crosses into plug-in code. CreateCore must
 * run before any loading.
 */
#include "plugin_host/plugin_host.h"

#include <algorithm>
#include <exception>

#include "platform/folder_search.h"
#include "platform/program_files.h"
#include "platform/text.h"
#include "plugin_host/crash_guard.h"
#include "plugin_host/host_core.h"
#include "plugin_host/ole_string.h"
#include "u_plug_msg.h"

namespace qrv {

namespace {

constexpr const char* kPluginsSection = "Plugins";
// How a crash record names a library: its path within the program folder.
const std::string kPluginLibraries = std::string(kPluginsFolder) + "/";
const std::string kTestModuleLibrary = std::string(kTestModuleFolder) + "/" + kTestModuleFile;

// Lowers ASCII letters only, so CanBeKey folds case for ASCII alone. Bytes of 0x80 and above pass
// through unchanged.
std::string AsciiLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return text;
}

// Whether a file name can be a key of its own in the settings file: the INI syntax gives '=', a line
// break, a leading ';' or '[' and outer blanks a meaning of their own, bytes that are not UTF-8 would not
// come back as written, and keys match ignoring case, so two names that differ only in case would share.
bool CanBeKey(const std::string& name, const std::vector<std::string>& allNames) {
    if (name.empty() || name.find_first_of("=\r\n") != std::string::npos) return false;
    if (name.front() == ';' || name.front() == '[') return false;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (blank(name.front()) || blank(name.back())) return false;
    // Bytes that do not survive a round trip through FromStore and ToStore unchanged are refused.
    if (ToStore(FromStore(name)) != name) return false;
    const std::string lower = AsciiLower(name);
    // The name itself is in allNames, so a unique name counts 1. For example, "A.so" and "a.so"
    // both count 2, and neither can be stored.
    return std::count_if(allNames.begin(), allNames.end(),
                         [&](const std::string& other) { return AsciiLower(other) == lower; }) == 1;
}

}  // namespace

bool SdkVersionAccepted(int32_t major, int32_t minor) {
    return qrv_SdkVersionAccepted(major, minor) != 0;
}

PluginHost::~PluginHost() {
    // Detached slots are released too, because PlaceFileNames moved their plug-ins there still
    // loaded.
    for (PluginSlot& slot : slots_) ReleasePlugin(slot);
    for (PluginSlot& slot : detached_) ReleasePlugin(slot);
    Deliver(moduleRecord_.get(), [&] { module_.Unload(); });
    if (core_) {
        // Detached before the host drops its own reference, so a plug-in still holding one finds
        // every operation inert.
        core_->Detach();
        IQRVCore* core = core_;
        core->lpVtbl->Release(core);
    }
}

void PluginHost::CreateCore(const std::filesystem::path& programFolder, HostServices& services) {
    programFolder_ = programFolder;
    // Appending "" leaves a trailing separator, so LoadSlot can join a file name onto it directly.
    pluginsFolder_ = (programFolder / kPluginsFolder / "").string();
    services_ = &services;
    core_ = TQRVCore::Create(*this);
    InstallCrashGuard();
}

IQRVCore* PluginHost::Core() const {
    return core_;
}

// ---- A library that ended the last run ----

std::optional<CrashedLibrary> PluginHost::TakeCrashRecord() {
    // The file is removed whether or not it named anything usable. A module crash counts only
    // while the module file still exists, and crashedModule_ then keeps LoadTestModule from
    // loading it for the whole run.
    auto crashed = TakeCrashRecordFile(programFolder_ / kCrashRecordFile);
    if (!crashed) return std::nullopt;
    if (crashed->library == kTestModuleLibrary) {
        std::error_code error;
        crashedModule_ = std::filesystem::is_regular_file(programFolder_ / kTestModuleLibrary, error);
        return crashedModule_ ? crashed : std::nullopt;
    }
    if (!crashed->library.starts_with(kPluginLibraries)) return std::nullopt;
    ScanPluginsFolder();
    // Strips the plug-ins folder prefix, leaving the file name that a scanned slot must match. A
    // record naming a file no longer in the folder is ignored.
    const PluginSlot* slot = SlotOfFile(crashed->library.substr(kPluginLibraries.size()));
    if (!slot) return std::nullopt;
    crashedPlugin_ = CrashedPlugin{slot->fileName, crashed->whileLoading};
    return crashed;
}

void PluginHost::StoreCrashedPluginOff(IniFile& settings) {
    if (!crashedPlugin_) return;
    // Writing 0 keeps the crashed plug-in switched off at the next start as well.
    if (const PluginSlot* slot = SlotOfFile(crashedPlugin_->fileName)) WriteState(*slot, 0, settings);
}

PluginSlot* PluginHost::SlotOfFile(const std::string& fileName) {
    // Only the first kLoadablePlugins slots are searched, and an empty name never matches.
    for (int n = 0; n < kLoadablePlugins; ++n)
        if (!fileName.empty() && slots_[n].fileName == fileName) return &slots_[n];
    return nullptr;
}

bool PluginHost::CrashedLastRun(const PluginSlot& slot) const {
    return crashedPlugin_ && crashedPlugin_->fileName == slot.fileName;
}

bool PluginHost::SetAsideAtThisStart(const PluginSlot& slot) const {
    // A plug-in that crashed while loading is not loaded at all this start. One that crashed later
    // is loaded but forced off at 881.
    return CrashedLastRun(slot) && crashedPlugin_->whileLoading;
}

// ---- The plug-ins folder ----

void PluginHost::ScanPluginsFolder() {
    pluginsFolder_ = (programFolder_ / kPluginsFolder / "").string();
    std::vector<std::string> names = FindFilesInFolderOrder(pluginsFolder_, kPluginExtension);
    // An empty listing leaves the slots exactly as they were.
    if (names.empty()) return;
    // Files beyond kPluginSlots are dropped.
    if (names.size() > kPluginSlots) names.resize(kPluginSlots);
    PlaceFileNames(names);
}

// A loaded library keeps its slot's runtime with it: when the folder changed since start-up, the plug-in
// moves to the slot of its file, so a row never shows one library and acts on another. A loaded library
// whose file left the folder is kept loaded, out of every slot.
void PluginHost::PlaceFileNames(const std::vector<std::string>& names) {
    std::array<PluginSlot, kPluginSlots> placed;
    std::array<bool, kPluginSlots> taken{};
    // The source's plugin pointer is nulled explicitly, so the moved-from slot can never release
    // the same plug-in a second time.
    const auto take = [&](size_t from, size_t to) {
        placed[to] = std::move(slots_[from]);
        slots_[from].plugin = nullptr;
        taken[from] = true;
    };
    // For example, take slots [a.so loaded, b.so not loaded] and the new listing [b.so, a.so]. At
    // n=0, no loaded slot came from b.so, and slot 0 holds a library, so placed[0] starts empty
    // with name b.so. At n=1, slot 0 owns a.so and moves to index 1. The second loop then sends
    // the untaken slot 1 to detached_.
    for (size_t n = 0; n < names.size(); ++n) {
        const auto owner = std::find_if(slots_.begin(), slots_.end(), [&](const PluginSlot& slot) {
            return slot.library && slot.loadedFrom == names[n];
        });
        if (owner != slots_.end())
            take(static_cast<size_t>(owner - slots_.begin()), n);
        else if (!slots_[n].library && !taken[n])
            take(n, n);
        placed[n].fileName = names[n];
    }
    for (size_t n = 0; n < slots_.size(); ++n) {
        if (taken[n]) continue;
        // Slots past the listed names stay at their own index. The other untaken slots go to
        // detached_, which keeps their plug-ins until destruction.
        if (n >= names.size()) {
            take(n, n);
        } else {
            detached_.push_back(std::move(slots_[n]));
            slots_[n].plugin = nullptr;
        }
    }
    slots_ = std::move(placed);
    std::vector<std::string> listed;
    for (const PluginSlot& slot : slots_)
        if (!slot.fileName.empty()) listed.push_back(slot.fileName);
    // Recomputed for every slot, because the set of names that collide may have changed.
    for (PluginSlot& slot : slots_) slot.storable = CanBeKey(slot.fileName, listed);
}

void PluginHost::LoadPlugins(IniFile& settings) {
    ScanPluginsFolder();
    // Stops at the first empty file name, or as soon as the program has ended.
    for (int n = 0; n < kLoadablePlugins && !slots_[n].fileName.empty() && !ended_; ++n) {
        if (SetAsideAtThisStart(slots_[n]) || !LoadSlot(slots_[n], settings)) continue;
        AddRow(n);
        services_->PluginRowsChanged();
        IQRVPlugin* plugin = slots_[n].plugin;
        // Only switched-on plug-ins get PM_PLUGIN_START. A failed load got no row and no message.
        if (slots_[n].state == 1)
            Deliver(slots_[n].crashRecord.get(), [&] { plugin->lpVtbl->HandleMessage(plugin, PM_PLUGIN_START); });
    }
}

// Loads one library; true when it offered a plug-in that the version rule accepts.
bool PluginHost::LoadSlot(PluginSlot& slot, IniFile& settings) {
    const std::filesystem::path file = pluginsFolder_ + slot.fileName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    // A name with a line break cannot be recorded: such a library is called unguarded.
    if (slot.fileName.find_first_of("\r\n") == std::string::npos)
        slot.crashRecord = std::make_unique<CrashRecord>(programFolder_ / kCrashRecordFile,
                                                         std::string(kPluginLibraries) + slot.fileName, true);
    const CrashRecord* record = slot.crashRecord.get();
    Deliver(record, [&] { slot.library = SharedLibrary::Open(file); });
    if (!slot.library) return false;
    // The CrashRecord lives on the heap behind a unique_ptr, so its address survives when
    // PlaceFileNames moves the slot.
    slot.code = NotedCode(slot.library->CodeRanges(), record);
    slot.loadedFrom = slot.fileName;
    auto load = reinterpret_cast<QRV_LoadPluginProc>(slot.library->Symbol("LoadPlugin"));
    if (!load) {
        // The noted code is forgotten before the library is unloaded, as NotedCode requires.
        slot.code = {};
        slot.library.reset();
        slot.loadedFrom.clear();
        return false;
    }
    IQRVPlugin* plugin = nullptr;
    Deliver(record, [&] { load(&plugin, core_); });
    slot.plugin = plugin;
    if (!slot.plugin) return false;
    const TPlugInfo* info = nullptr;
    Deliver(record, [&] { info = slot.plugin->lpVtbl->GetPluginInfo(slot.plugin); });
    if (ended_) return false;  // the reference is let go with the host
    // A plug-in that cannot describe itself cannot be checked, listed or named: refused without a word.
    if (!info || !AcceptVersion(*info)) {
        ReleasePlugin(slot);
        return false;
    }
    // A plug-in that crashed in the last run starts switched off, whatever the settings say.
    slot.state = CrashedLastRun(slot) ? 0 : ReadState(slot, settings);
    SetName(slot, FromOle(info->Name));
    // From here on, a crash is recorded as happening outside loading.
    if (slot.crashRecord) slot.crashRecord->SetWhileLoading(false);
    return true;
}

void PluginHost::SetName(PluginSlot& slot, std::u16string name) {
    slot.name = std::move(name);
    if (slot.crashRecord) slot.crashRecord->SetName(slot.name);
}

bool PluginHost::AcceptVersion(const TPlugInfo& info) {
    if (SdkVersionAccepted(info.SdkMajor, info.SdkMinor)) return true;
    // The message reports the SDK version the plug-in declared for itself.
    services_->ShowMessage(u"Minimal Sdk Version for " + FromOle(info.Name) + u" is " + IntToText(info.SdkMajor) +
                           u"." + IntToText(info.SdkMinor));
    return false;
}

void PluginHost::ReleasePlugin(PluginSlot& slot) {
    IQRVPlugin* plugin = slot.plugin;
    // The pointer is cleared before the call, so a broadcast started from inside Release skips
    // this slot. Call is used instead of Deliver, so the plug-in is released even after the end.
    slot.plugin = nullptr;
    if (plugin) Call(slot.crashRecord.get(), [&] { plugin->lpVtbl->Release(plugin); });
}

int32_t PluginHost::ReadState(const PluginSlot& slot, IniFile& settings) const {
    // A name that cannot be a key keeps its current state. Otherwise the current state is only the
    // default for the read.
    if (!slot.storable) return slot.state;
    return settings.ReadInteger(kPluginsSection, slot.fileName, slot.state);
}

// A name that cannot be a key keeps its state for this run only.
void PluginHost::WriteState(const PluginSlot& slot, int32_t state, IniFile& settings) const {
    if (slot.storable) settings.WriteInteger(kPluginsSection, slot.fileName, state);
}

void PluginHost::RebuildPluginList(IniFile& settings) {
    // Unlike LoadPlugins, every named slot gets a row here, whether or not its library loaded.
    // Names are refreshed from the last description SelectRow fetched.
    rows_.clear();
    ScanPluginsFolder();
    for (int n = 0; n < kLoadablePlugins && !slots_[n].fileName.empty(); ++n) {
        PluginSlot& slot = slots_[n];
        slot.state = ReadState(slot, settings);
        if (slot.description) SetName(slot, FromOle(slot.description->Name));
        AddRow(n);
    }
    services_->PluginRowsChanged();
}

// ---- Rows ----

std::u16string PluginHost::RowTextFor(const PluginSlot& slot) {
    // State 1 gets the on mark; every other state gets the off mark.
    return services_->PluginMark(slot.state == 1) + u" " + slot.name;
}

void PluginHost::AddRow(int slot) {
    rows_.push_back({slot, RowTextFor(slots_[slot])});
}

void PluginHost::RefreshRowsOf(int slot) {
    for (Row& row : rows_)
        if (row.slot == slot) row.text = RowTextFor(slots_[slot]);
    services_->PluginRowsChanged();
}

PluginSlot* PluginHost::SlotOfRow(int row) {
    if (row < 0 || row >= RowCount()) return nullptr;
    // Row indices and slot indices differ, and rows_ maps one onto the other.
    return &slots_[rows_[row].slot];
}

std::optional<PluginDescription> PluginHost::SelectRow(int row) {
    PluginSlot* slot = SlotOfRow(row);
    if (!slot) return std::nullopt;
    // The description is fetched again at each selection while the plug-in is loaded; otherwise
    // the last one fetched is used.
    if (slot->plugin)
        Deliver(slot->crashRecord.get(),
                [&] { slot->description = slot->plugin->lpVtbl->GetPluginInfo(slot->plugin); });
    const TPlugInfo* info = slot->description;
    if (!info) return std::nullopt;
    return PluginDescription{FromOle(info->Name), IntToText(info->VersionMajor) + u"." + IntToText(info->VersionMinor),
                             FromOle(info->Author), FromOle(info->Description)};
}

std::optional<PluginButtons> PluginHost::ButtonsFor(int row) const {
    // A row out of range gets default buttons, while a state other than 0 or 1 gets nullopt.
    if (row < 0 || row >= RowCount()) return PluginButtons{};
    switch (slots_[rows_[row].slot].state) {
        case 1: return PluginButtons{false, true, true};
        case 0: return PluginButtons{true, false, false};
        default: return std::nullopt;
    }
}

void PluginHost::SwitchOn(int row, IniFile& settings) {
    PluginSlot* slot = SlotOfRow(row);
    if (!slot || slot->fileName.empty()) return;
    const int n = rows_[row].slot;
    slot->state = 1;
    RefreshRowsOf(n);
    if (IQRVPlugin* plugin = slot->plugin)
        Deliver(slot->crashRecord.get(), [&] { plugin->lpVtbl->HandleMessage(plugin, PM_PLUGIN_START); });
    // The state is saved even when the library is not loaded, but PM_PLUGIN_START goes only to a
    // loaded plug-in.
    WriteState(slots_[n], 1, settings);
}

void PluginHost::SwitchOff(int row, IniFile& settings) {
    PluginSlot* slot = SlotOfRow(row);
    if (!slot || slot->fileName.empty()) return;
    const int n = rows_[row].slot;
    slot->state = 0;
    RefreshRowsOf(n);
    // The slot is already at state 0, so this plug-in is no longer a recipient. PM_PLUGIN_STOP
    // reaches the plug-ins still on and the test module.
    SendMessage(PM_PLUGIN_STOP);
    WriteState(slots_[n], 0, settings);
}

void PluginHost::ShowOptions(int row) {
    PluginSlot* slot = SlotOfRow(row);
    if (!slot || slot->state != 1 || slot->fileName.empty() || !slot->plugin) return;
    IQRVPlugin* plugin = slot->plugin;
    Deliver(slot->crashRecord.get(), [&] { plugin->lpVtbl->ShowOptions(plugin); });
}

// While the program ends, switching off would only keep the last message from the plug-ins after.
void PluginHost::SwitchAllOff() {
    if (ended_) return;
    for (int n = 0; n < kPluginSlots; ++n) {
        if (slots_[n].fileName.empty()) continue;
        // Each slot is set to 0 before its broadcast. With A, B and C on, the first STOP goes to
        // B, C and the module, the second to C and the module, and the last to the module only.
        slots_[n].state = 0;
        RefreshRowsOf(n);
        SendMessage(PM_PLUGIN_STOP);
    }
    services_->SwitchPlugControls();
}

// ---- Broadcasts ----

bool PluginHost::IsRecipient(const PluginSlot& slot) const {
    return slot.state == 1 && !slot.fileName.empty() && slot.plugin;
}

// A call into a plug-in or the test module, unless the program is ending.
void PluginHost::Deliver(const CrashRecord* record, const std::function<void()>& call) {
    if (!ended_) Call(record, call);
}

// The record names the library for the crash guard while the call runs.
void PluginHost::Call(const CrashRecord* record, const std::function<void()>& call) {
    // The guard is set up before BeginDelivery, and End's destructor calls EndDelivery even when
    // the call throws, so the delivery count stays balanced.
    const GuardedCall guard(record);
    records_.BeginDelivery();
    struct End {
        HostRecords& records;
        ~End() { records.EndDelivery(); }
    } end{records_};
    call();
}

void PluginHost::SendMessage(int32_t code) {
    if (!ended_) Broadcast(code, &PluginHost::Deliver);
}

// Each loop keeps its own position: a broadcast started from inside a delivery runs to its end, and this
// one then goes on with its next slot, unless the program ended meanwhile.
void PluginHost::Broadcast(int32_t code, DeliveryMethod deliver) {
    // The observer runs before any delivery, even when no plug-in is switched on.
    if (onMessage) onMessage(code);
    for (int n = 0; n < kPluginSlots; ++n)
        if (IsRecipient(slots_[n])) {
            IQRVPlugin* plugin = slots_[n].plugin;
            (this->*deliver)(slots_[n].crashRecord.get(), [&] { plugin->lpVtbl->HandleMessage(plugin, code); });
        }
    (this->*deliver)(moduleRecord_.get(), [&] { module_.HandleMessage(code); });
}

void PluginHost::SendTrInfo(const TrInfo& info) {
    if (ended_) return;
    if (onTrInfo) onTrInfo(info);
    // One record is filled and shared by all recipients. Strings replaced by a nested fill stay
    // allocated until the outermost delivery ends.
    const TTrInfo& record = records_.FillTrInfo(info);
    for (int n = 0; n < kPluginSlots; ++n)
        if (IsRecipient(slots_[n])) {
            IQRVPlugin* plugin = slots_[n].plugin;
            Deliver(slots_[n].crashRecord.get(), [&] { plugin->lpVtbl->HandleTrInfo(plugin, &record); });
        }
    Deliver(moduleRecord_.get(), [&] { module_.HandleTrInfo(record); });
}

void PluginHost::SendTrOptions(const TrOptions& options) {
    if (ended_) return;
    if (onTrOptions) onTrOptions(options);
    // Unlike messages and entry info, options go to the plug-ins only, not to the test module.
    const TTrOptions& record = records_.FillTrOptions(options);
    for (int n = 0; n < kPluginSlots; ++n)
        if (IsRecipient(slots_[n])) {
            IQRVPlugin* plugin = slots_[n].plugin;
            Deliver(slots_[n].crashRecord.get(), [&] { plugin->lpVtbl->HandleTrOptions(plugin, &record); });
        }
}

// ---- The end of the program ----

void PluginHost::SendLastModuleMessage(int32_t code) {
    // ended_ is set first, so this call goes through Call and every later Deliver is skipped.
    ended_ = true;
    Call(moduleRecord_.get(), [&] { module_.HandleMessage(code); });
}

void PluginHost::SendLastMessage(int32_t code) {
    ended_ = true;
    // Call lets the last message reach every switched-on plug-in even though ended_ is now set.
    Broadcast(code, &PluginHost::Call);
}

void PluginHost::EndDeliveries() {
    ended_ = true;
}

// ---- The test module ----

bool PluginHost::LoadTestModule() {
    // Nothing is loaded without a host object, after the module crashed in the last run, or once
    // the program has ended.
    if (!core_ || crashedModule_ || ended_) return false;
    // Kept for the run: the module's noted code points at it.
    if (!moduleRecord_)
        moduleRecord_ = std::make_unique<CrashRecord>(programFolder_ / kCrashRecordFile, kTestModuleLibrary, false);
    bool tookOver = false;
    Deliver(moduleRecord_.get(),
            [&] { tookOver = module_.Load(programFolder_ / kTestModuleLibrary, core_, moduleRecord_.get()); });
    return tookOver;
}

void PluginHost::SendModuleMessage(int32_t code) {
    Deliver(moduleRecord_.get(), [&] { module_.HandleMessage(code); });
}

std::optional<ModuleEntry> PluginHost::NextModuleEntry() {
    std::optional<ModuleEntry> entry;
    // Stays nullopt once the program has ended, because Deliver then skips the call.
    Deliver(moduleRecord_.get(), [&] { entry = module_.NextEntry(); });
    return entry;
}

// ---- Operations of the host interface ----
// They are called from a plug-in's C code, through which no exception may travel: an error ends the
// operation and is shown, as the window shows the errors of its own handlers.

template <class Operation>
void PluginHost::Safely(Operation operation) {
    try {
        operation();
    } catch (const std::exception& error) {
        // Only std::exception carries text to show, converted from the store encoding. Any other
        // exception is swallowed without a word.
        services_->ShowError(FromStore(error.what()));
    } catch (...) {
    }
}

void PluginHost::GetLanguage(QRV_BSTR* value) {
    if (!value) return;
    Safely([&] {
        const std::u16string language = services_->GetLanguage();
        // An empty language leaves the plug-in's variable as it was.
        if (!language.empty()) ReplaceOle(*value, language);
    });
}

void PluginHost::GetPluginsPath(QRV_BSTR* value) {
    if (!value) return;
    Safely([&] { ReplaceOle(*value, FromStore(pluginsFolder_)); });
}

void PluginHost::DoCommand(int32_t code) {
    Safely([&] {
        if (code == HC_PLUGINS_OFF)
            SwitchAllOff();
        else
            services_->DoCommand(code);
    });
}

uint8_t PluginHost::SetServiceText(const TSvcTextInfo* text) {
    if (!text) return 0;
    bool shown = false;
    // Colour and style are passed through unchanged.
    Safely([&] { shown = services_->SetServiceText({FromOle(text->Text), text->Color, text->Style}); });
    return shown ? 1 : 0;
}

uint8_t PluginHost::SetLastingServiceText(const TSvcTextInfo* text) {
    if (!text) return 0;
    bool shown = false;
    Safely([&] { shown = services_->SetLastingServiceText({FromOle(text->Text), text->Color, text->Style}); });
    return shown ? 1 : 0;
}

const TAnswerCheck* PluginHost::GetAnswerCheck() {
    AnswerCheck check;
    Safely([&] { check = services_->LastAnswerCheck(); });
    // The record is filled even when the services call threw. A default check then goes out:
    // entryIndex 0, verdict Wrong, not shown.
    return &records_.FillAnswerCheck(check);
}

const TTrOptions* PluginHost::GetTrOptions() {
    TrOptions options;
    Safely([&] { options = services_->GetTrOptions(); });
    // Filled into its own record, so asking from inside a broadcast leaves the broadcast's record
    // alone.
    return &records_.FillAskedTrOptions(options);
}

void PluginHost::SetTrOptions(const TTrOptions* options) {
    if (!options) return;
    TrOptions copy;
    copy.basePath = FromOle(options->BasePath);
    // Only 1 counts as on. Any other byte value, 2 for example, reads as off.
    copy.rememberBase = options->RememberBase == 1;
    copy.blockNotices = options->BlockNotices == 1;
    copy.statistics = options->Statistics == 1;
    copy.showLocked = options->ShowLocked == 1;
    copy.finishLocked = options->FinishLocked == 1;
    Safely([&] { services_->SetTrOptions(copy); });
}

void PluginHost::LockTraining(uint32_t lock) {
    // Only the low byte counts. For example, 0x101 locks and 0x100 does not.
    Safely([&] { services_->LockTraining((lock & 0xFFu) == 1); });
}

TBases* PluginHost::GetBases() {
    TBases* bases = nullptr;
    Safely([&] {
        std::array<std::u16string, 5> names;
        const std::array<std::string, 5> paths = services_->GetBases();
        for (size_t n = 0; n < paths.size(); ++n)
            if (!paths[n].empty()) names[n] = FromStore(FileNamePart(paths[n]));
        bases = &records_.FillBases(names);
    });
    // When the services call threw, bases is still null, and the record is returned as it was last
    // filled.
    return bases ? bases : &records_.Bases();
}

}  // namespace qrv
