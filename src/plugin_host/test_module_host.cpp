#include "plugin_host/test_module_host.h"

#include "plugin_host/ole_string.h"

namespace qrv {

TestModuleHost::~TestModuleHost() {
    Unload();
}

void TestModuleHost::Unload() {
    if (module_) module_->lpVtbl->Release(module_);
    module_ = nullptr;
    code_ = {};
    library_.reset();
}

bool TestModuleHost::Load(const std::filesystem::path& file, IQRVCore* core, const CrashRecord* record) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    library_ = SharedLibrary::Open(file);
    if (!library_) return false;
    code_ = NotedCode(library_->CodeRanges(), record);
    auto load = reinterpret_cast<QRV_LoadModuleProc>(library_->Symbol("LoadModule"));
    if (!load) {
        code_ = {};
        library_.reset();
        return false;
    }
    ITestModule* module = nullptr;
    load(&module, core);
    module_ = module;
    if (!module_) return false;
    module_->lpVtbl->Start(module_);
    return true;
}

void TestModuleHost::HandleMessage(int32_t code) {
    if (module_) module_->lpVtbl->HandleMessage(module_, code);
}

void TestModuleHost::HandleTrInfo(const TTrInfo& info) {
    if (module_) module_->lpVtbl->HandleTrInfo(module_, &info);
}

std::optional<ModuleEntry> TestModuleHost::NextEntry() {
    if (!module_) return std::nullopt;
    const TModuleEntry* entry = module_->lpVtbl->NextEntry(module_);
    if (!entry) return std::nullopt;
    return ModuleEntry{FromOle(entry->Word), entry->Position, entry->EntryCount};
}

}  // namespace qrv
