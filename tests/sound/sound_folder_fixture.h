/*
 * Gives each test its own temporary folder, made with mkdtemp when the fixture is built and
 * removed with everything in it when the fixture goes, together with the paths of a base and its
 * sounds folder inside it.
 */
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace qrv::sound {

// A throw-away folder holding a base's place: "<folder>/French.qrv" and its sounds folder beside it.
struct SoundFolderFixture {
    SoundFolderFixture() = default;
    // Gives the owner full rights on root first, and ignores every error so the destructor never
    // throws.
    ~SoundFolderFixture() {
        std::error_code ignored;
        std::filesystem::permissions(root, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(root, ignored);
    }
    // Not copyable, so two fixtures never remove the same folder.
    SoundFolderFixture(const SoundFolderFixture&) = delete;
    SoundFolderFixture& operator=(const SoundFolderFixture&) = delete;

    // Creates any missing parent folders before writing the bytes in binary mode.
    std::filesystem::path Write(const std::filesystem::path& file, const std::string& bytes) const {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    static std::filesystem::path MakeRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qrv-sound-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place and creates the folder; a failure throws, so no
        // test runs without its folder.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        return pattern;
    }

    // Declared first, so root is set before base and sounds are built from it.
    std::filesystem::path root = MakeRoot();
    std::filesystem::path base = root / "French.qrv";
    std::filesystem::path sounds = root / "French - sounds";
};

}  // namespace qrv::sound
