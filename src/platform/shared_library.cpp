#include "platform/shared_library.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace qrv {

namespace {

struct CodeSearch {
    const link_map* object;
    std::vector<CodeRange> found;
};

// The loader's list of objects and its link map name an object alike: by load bias and file name.
int NoteCodeOfSearchedObject(dl_phdr_info* info, size_t, void* data) {
    auto& search = *static_cast<CodeSearch*>(data);
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    const char* searched = search.object->l_name ? search.object->l_name : "";
    if (info->dlpi_addr != search.object->l_addr || std::strcmp(name, searched) != 0) return 0;
    for (ElfW(Half) n = 0; n < info->dlpi_phnum; ++n) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[n];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
        const uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        search.found.push_back({begin, begin + segment.p_memsz});
    }
    return 1;
}

std::vector<CodeRange> CodeRangesOf(void* handle) {
    link_map* object = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &object) != 0 || !object) return {};
    CodeSearch search{object, {}};
    dl_iterate_phdr(&NoteCodeOfSearchedObject, &search);
    return search.found;
}

}  // namespace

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

std::vector<CodeRange> SharedLibrary::CodeRanges() const {
    return CodeRangesOf(handle_);
}

std::vector<CodeRange> ProgramCodeRanges() {
    void* program = dlopen(nullptr, RTLD_NOW);
    if (!program) return {};
    std::vector<CodeRange> ranges = CodeRangesOf(program);
    dlclose(program);
    return ranges;
}

}  // namespace qrv
