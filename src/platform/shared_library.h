#pragma once
#include <filesystem>
#include <memory>

namespace qrv {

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

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

}  // namespace qrv
