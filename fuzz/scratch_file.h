#pragma once
// For readers that take a file name: one file of the run's own, in a folder made for the run (in memory
// where /dev/shm exists) and removed when the process ends.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace qrv::fuzz {

class ScratchFolder {
public:
    ScratchFolder() {
        namespace fs = std::filesystem;
        std::string folder = (fs::exists("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/qrv_fuzz_XXXXXX");
        if (::mkdtemp(folder.data()) == nullptr) std::abort();
        folder_ = folder;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return folder_; }

private:
    std::filesystem::path folder_;
};

// The file, named `name` in the run's folder.
inline std::filesystem::path ScratchFile(std::string_view name) {
    static const ScratchFolder folder;
    return folder.Path() / name;
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace qrv::fuzz
