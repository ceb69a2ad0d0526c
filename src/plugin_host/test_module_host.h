#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/shared_library.h"
#include "plugin_host/crash_record.h"
#include "plugin_host/host_services.h"
#include "plugin_host/noted_code.h"
#include "u_module_intf.h"

namespace qrv {

// The test module: one library that, once it offered its interface, takes the program over for the run.
class TestModuleHost {
public:
    TestModuleHost() = default;
    ~TestModuleHost();
    TestModuleHost(const TestModuleHost&) = delete;
    TestModuleHost& operator=(const TestModuleHost&) = delete;

    // Loads the module file, asks it for its interface and starts it. True when it took over. A missing
    // file, a library that does not load or lacks "LoadModule", or an empty interface: false, no message.
    // A crash in its code is blamed on `record`, which must outlive the library.
    bool Load(const std::filesystem::path& file, IQRVCore* core, const CrashRecord* record);
    bool Loaded() const { return module_ != nullptr; }
    void Unload();  // releases the module, then its library

    void HandleMessage(int32_t code);
    void HandleTrInfo(const TTrInfo& info);
    // The module's next entry, copied while its record is valid; nullopt when it returned none.
    std::optional<ModuleEntry> NextEntry();

private:
    std::unique_ptr<SharedLibrary> library_;
    NotedCode code_;  // goes before the library
    ITestModule* module_ = nullptr;
};

}  // namespace qrv
