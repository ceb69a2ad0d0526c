#include "platform/shared_library.h"

#include <dlfcn.h>

namespace qrv {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::filesystem::path& file) {
    if (!file.is_absolute()) return nullptr;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() {
    dlclose(handle_);
}

void* SharedLibrary::Symbol(const char* name) const {
    return dlsym(handle_, name);
}

}  // namespace qrv
