/*
 * Sets up throw-away program folders for tests from the build output under QRV_PROGRAM_DIR.
 * ProgramFolder makes the folder, either temporary or named, and gives it Langs and Bases. It then
 * copies in the English pack and throws if that pack was not built. Its destructor restores owner
 * permissions and deletes the tree. The free functions copy further built packs and plug-ins into
 * any folder.
 */
#include "support/program_folder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace qrv::test {

namespace {

std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so on success pattern names the created folder.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
    return pattern;
}

std::filesystem::path MakeFolder(const std::filesystem::path& where) {
    if (where.empty()) return MakeTempFolder();
    // A named folder must be new, since the destructor deletes it with all it holds.
    if (std::filesystem::exists(where)) throw std::runtime_error(where.string() + " exists already");
    std::filesystem::create_directories(where);
    return where;
}

}  // namespace

std::filesystem::path EnglishPack() {
    return std::filesystem::path(QRV_PROGRAM_DIR) / "Langs" / "English.dll";
}

void AddBuiltPack(const std::filesystem::path& folder, const std::string& language) {
    const std::string file = language + ".dll";
    // Returns early when the pack is already there, since copy_file with default options throws on
    // an existing target.
    if (std::filesystem::exists(folder / "Langs" / file)) return;
    std::filesystem::create_directories(folder / "Langs");
    std::filesystem::copy_file(std::filesystem::path(QRV_PROGRAM_DIR) / "Langs" / file, folder / "Langs" / file);
}

void AddBuiltPlugin(const std::filesystem::path& folder, const std::string& name) {
    const std::string file = name + ".so";
    std::filesystem::create_directories(folder / "Plugins");
    // There is no existence check here, so adding the same plug-in twice makes copy_file throw.
    std::filesystem::copy_file(std::filesystem::path(QRV_PROGRAM_DIR) / "Plugins" / file, folder / "Plugins" / file);
}

ProgramFolder::ProgramFolder(const std::filesystem::path& where) : path(MakeFolder(where)) {
    std::filesystem::create_directories(path / "Langs");
    std::filesystem::create_directories(path / "Bases");
    if (!std::filesystem::exists(EnglishPack()))
        throw std::runtime_error(EnglishPack().string() + " is missing: build the language packs first");
    std::filesystem::copy_file(EnglishPack(), path / "Langs" / "English.dll");
}

ProgramFolder::~ProgramFolder() {
    std::error_code ignored;
    // Owner permissions come back first so remove_all can clear folders a test locked; errors are
    // ignored.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path, ignored);
}

std::filesystem::path ProgramFolder::WriteFile(const std::string& relative, const std::string& bytes) const {
    const auto file = path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

std::filesystem::path ProgramFolder::WriteBase(const std::string& name, const std::string& bytes) const {
    return WriteFile("Bases/" + name, bytes);
}

}  // namespace qrv::test
