#include "platform/shared_library.h"

#include <dlfcn.h>

namespace qrv {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::filesystem::path& file, std::string* error) {
    if (!file.is_absolute()) {
        if (error) *error = "not an absolute path: " + file.string();
        return nullptr;
    }
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            const char* reason = dlerror();
            *error = reason ? reason : "cannot load " + file.string();
        }
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() {
    dlclose(handle_);
}

void* SharedLibrary::Symbol(const char* name) const {
    return dlsym(handle_, name);
}

}  // namespace qrv
