#pragma once
#include <filesystem>
#include <string>

namespace qrv::test {

// A throw-away program folder holding Langs/ with the English pack and an empty Bases/; it goes with
// everything in it, even after a test took the permissions away.
class ProgramFolder {
public:
    // A temporary folder, or the one named, which must not exist yet (for a picture of a window that shows
    // the folder); throws when no folder can be made or the pack is not built.
    explicit ProgramFolder(const std::filesystem::path& where = {});
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    std::filesystem::path WriteFile(const std::string& relative, const std::string& bytes) const;
    std::filesystem::path WriteBase(const std::string& name, const std::string& bytes) const;  // into Bases/

    const std::filesystem::path path;
};

// The English pack of the build's program folder.
std::filesystem::path EnglishPack();

// Copies the built pack of that language into folder/Langs, unless the folder has it already.
void AddBuiltPack(const std::filesystem::path& folder, const std::string& language);
// Copies the built bundled plug-in <name>.so into folder/Plugins.
void AddBuiltPlugin(const std::filesystem::path& folder, const std::string& name);

}  // namespace qrv::test
