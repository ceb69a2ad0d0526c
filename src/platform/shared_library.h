#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace qrv {

// Addresses [begin, end) of a loaded object's executable code.
struct CodeRange {
    uintptr_t begin = 0;
    uintptr_t end = 0;

    bool operator==(const CodeRange&) const = default;
};

// A shared library loaded by absolute path only (never through a search path or the working folder),
// with RTLD_NOW | RTLD_LOCAL: unresolved symbols fail the load instead of failing later. Unloaded when
// the object goes.
class SharedLibrary {
public:
    // nullptr when the path is not absolute or the library does not load.
    static std::unique_ptr<SharedLibrary> Open(const std::filesystem::path& file);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    void* Symbol(const char* name) const;  // nullptr when not exported
    // Its executable segments as mapped now; empty when the loader cannot tell.
    std::vector<CodeRange> CodeRanges() const;

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

// The executable segments of the program file itself, not of the libraries it loaded.
std::vector<CodeRange> ProgramCodeRanges();

}  // namespace qrv
