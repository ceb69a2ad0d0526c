#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/shared_library.h"
#include "plugin_host/crash_record.h"

namespace qrv {

// The crash guard blames a fault on the code it lies in, which it finds in a table that a signal handler
// reads without allocating: the program's own code, and the code of each loaded plug-in and test module.
inline constexpr size_t kNotedCodeRanges = 512;

// While it lives, the ranges are noted as the code of the library that `record` names (nullptr: of no
// library the guard records). It must go before its library is unloaded and before its record. When the
// table has no room for all of them, none is noted.
class NotedCode {
public:
    NotedCode() = default;
    NotedCode(const std::vector<CodeRange>& ranges, const CrashRecord* record);
    ~NotedCode();
    NotedCode(NotedCode&& other) noexcept;
    NotedCode& operator=(NotedCode&& other) noexcept;

private:
    uint64_t id_ = 0;  // 0: nothing noted
};

// Notes the program's own code, for the rest of the process, as code whose faults name no library.
void NoteProgramCode();

// Async-signal-safe. The record noted for the code holding `address` (nullptr for the program's own code);
// nullopt when no noted code holds it.
std::optional<const CrashRecord*> NotedOwnerOf(uintptr_t address) noexcept;

}  // namespace qrv
