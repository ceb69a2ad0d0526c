#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace qrv::test {

// A throw-away program folder: the English language pack, and word bases written on request.
class ProgramFolder {
public:
    ProgramFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qrv-ui-XXXXXX").string();
        path = mkdtemp(pattern.data());
        std::filesystem::create_directories(path / "Langs");
        std::filesystem::create_directories(path / "Bases");
        const std::filesystem::path pack = std::filesystem::path(QRV_PROGRAM_DIR) / "Langs" / "English.dll";
        EXPECT_TRUE(std::filesystem::exists(pack)) << pack << " is missing: build the language packs first";
        std::filesystem::copy_file(pack, path / "Langs" / "English.dll");
    }
    ~ProgramFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    std::filesystem::path WriteBase(const std::string& name, const std::string& content) const {
        const auto file = path / "Bases" / name;
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    std::filesystem::path path;
};

}  // namespace qrv::test
