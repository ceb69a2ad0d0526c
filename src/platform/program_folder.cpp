/*
 * Decides which folder the program keeps its files in and, for a shared installation, prepares a
 * per-user folder. ChooseProgramFolder uses the program file's own folder unless it is shared;
 * otherwise it finds the per-user folder, and PrepareUserFolder then, in this order, removes our
 * links whose installed file is gone, links each installed language pack, plug-in and the editor
 * that the user lacks, and copies the sample bases on first start. Failures are gathered as text
 * in a UserFolderReport instead of being thrown.
 */
#include "platform/program_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace qrv {
namespace {

namespace fs = std::filesystem;

bool EndsWithIgnoringCase(const std::string& name, std::string_view ending) {
    if (name.size() < ending.size()) return false;
    return std::equal(
        ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()), [](char a, char b) {
            // Only ASCII letters are folded, so ".DLL" matches ".dll" while other bytes must match
            // exactly.
            const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
            return lower(a) == lower(b);
        });
}

bool IsLanguagePack(const std::string& name) {
    return EndsWithIgnoringCase(name, kPackExtension);
}
bool IsPlugin(const std::string& name) {
    const std::string_view extension = kPluginExtension;
    // Plug-ins match case-sensitively and need a name before the extension, so a file named just
    // ".so" is skipped.
    return name.size() > extension.size() && name.ends_with(extension);
}

// The installed parts the user's folder offers through links, as paths relative to either folder.
std::vector<fs::path> InstalledParts(const fs::path& installedFolder) {
    std::vector<fs::path> parts;
    const auto collect = [&](const char* subfolder, bool (*wanted)(const std::string&)) {
        std::error_code error;
        // A missing or unreadable subfolder contributes nothing, and an error partway through
        // stops that folder's listing.
        for (fs::directory_iterator it(installedFolder / subfolder, error), end; !error && it != end;
             it.increment(error)) {
            std::error_code typeError;
            const std::string name = it->path().filename().string();
            // Follows links, so a link to a regular file counts; if the type check fails, the
            // entry is left out.
            if (it->is_regular_file(typeError) && wanted(name)) parts.push_back(fs::path(subfolder) / name);
        }
    };
    collect(kLangsFolder, IsLanguagePack);
    collect(kPluginsFolder, IsPlugin);
    std::error_code error;
    if (fs::is_regular_file(installedFolder / kEditorProgramFile, error)) parts.emplace_back(kEditorProgramFile);
    // Sorted so that links are made and reported in a stable order, whatever order the listing
    // gave.
    std::sort(parts.begin(), parts.end());
    return parts;
}

const char* NonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset.
    return value && *value ? value : nullptr;
}

const char* HomeFolder() {
    if (const char* home = NonEmptyVariable("HOME")) return home;
    // Without a usable HOME, falls back to the user database's home folder; null when there is
    // none.
    const passwd* user = getpwuid(getuid());
    return user ? user->pw_dir : nullptr;
}

bool NameTaken(const fs::path& entry) {
    std::error_code error;
    // symlink_status does not follow links, so even a broken link holds the name and is never
    // overwritten.
    return fs::symlink_status(entry, error).type() != fs::file_type::not_found;
}

std::string Describe(const std::string& action, const fs::path& path, const std::error_code& error) {
    return "Quorvel could not " + action + " " + path.string() + ": " + error.message();
}

// A link we made earlier, whose installed file a package update or removal took away.
bool IsOurBrokenLink(const fs::path& entry, const fs::path& installedFile) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(entry, error))) return false;
    const fs::path target = fs::read_symlink(entry, error);
    // A link is ours only when it points exactly at the installed path; a link the user aimed
    // elsewhere, a target that still exists, or an error while checking all leave it in place.
    return !error && target == installedFile && !fs::exists(installedFile, error) && !error;
}

void PruneIfOurBrokenLink(const fs::path& installedFolder, const fs::path& userFolder, const fs::path& relative,
                          UserFolderReport& report) {
    if (!IsOurBrokenLink(userFolder / relative, installedFolder / relative)) return;
    std::error_code error;
    if (fs::remove(userFolder / relative, error))
        report.pruned.push_back(relative);
    else
        report.problems.push_back(Describe("remove the stale link", userFolder / relative, error));
}

void PruneBrokenLinks(const fs::path& installedFolder, const fs::path& userFolder, UserFolderReport& report) {
    // Each folder's entries are collected and sorted before any removal, so the listing is not
    // changed while it is being iterated and the report's order is stable.
    for (const fs::path relativeFolder : {kLangsFolder, kPluginsFolder}) {
        std::vector<fs::path> entries;
        std::error_code error;
        for (fs::directory_iterator it(userFolder / relativeFolder, error), end; !error && it != end;
             it.increment(error))
            entries.push_back(relativeFolder / it->path().filename());
        std::sort(entries.begin(), entries.end());
        for (const fs::path& relative : entries) PruneIfOurBrokenLink(installedFolder, userFolder, relative, report);
    }
    // The editor link lies at the top level, not in a subfolder.
    PruneIfOurBrokenLink(installedFolder, userFolder, kEditorProgramFile, report);
}

void LinkInstalledParts(const fs::path& installedFolder, const fs::path& userFolder, UserFolderReport& report) {
    for (const fs::path& part : InstalledParts(installedFolder)) {
        const fs::path entry = userFolder / part;
        // Any existing entry, even a broken link or a file of the user's, is left alone.
        if (NameTaken(entry)) continue;
        std::error_code error;
        // Makes Langs or Plugins when they are first needed; if that fails, the link is skipped
        // and the failure reported.
        fs::create_directories(entry.parent_path(), error);
        if (!error) fs::create_symlink(installedFolder / part, entry, error);
        if (error)
            report.problems.push_back(Describe("link", entry, error));
        else
            report.linked.push_back(part);
    }
}

// Only on the first start: a user who deletes a sample base keeps it deleted.
void CopySampleBasesOnFirstStart(const fs::path& installedFolder, const fs::path& userFolder,
                                 UserFolderReport& report) {
    const fs::path userBases = userFolder / kBasesFolder;
    // A Bases entry of any kind means this is not the first start.
    if (NameTaken(userBases)) return;
    std::error_code error;
    fs::create_directories(userBases, error);
    if (error) {
        report.problems.push_back(Describe("create", userBases, error));
        return;
    }
    for (fs::directory_iterator it(installedFolder / kBasesFolder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const fs::path relative = fs::path(kBasesFolder) / it->path().filename();
        std::error_code copyError;
        // skip_existing keeps a file already at the destination.
        fs::copy_file(it->path(), userFolder / relative, fs::copy_options::skip_existing, copyError);
        if (copyError)
            report.problems.push_back(Describe("copy", it->path(), copyError));
        else
            report.copied.push_back(relative);
    }
    // Sorted so the report does not depend on listing order.
    std::sort(report.copied.begin(), report.copied.end());
}

}  // namespace

bool IsSharedInstallation(const fs::path& programFileFolder) {
    std::error_code error;
    if (fs::exists(programFileFolder / kSharedInstallMarker, error)) return true;
    // AT_EACCESS tests write permission with the effective ids; any failure, a missing folder
    // included, counts as shared.
    return ::faccessat(AT_FDCWD, programFileFolder.c_str(), W_OK, AT_EACCESS) != 0;
}

fs::path PerUserProgramFolder(const char* xdgDataHome, const char* home) {
    // Relative values are invalid by the XDG rules and fall back to the default.
    if (xdgDataHome && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / kPerUserFolder;
    if (home && fs::path(home).is_absolute()) return fs::path(home) / ".local" / "share" / kPerUserFolder;
    return {};
}

UserFolderReport PrepareUserFolder(const fs::path& installedFolder, const fs::path& userFolder) {
    UserFolderReport report;
    std::error_code error;
    // When the user folder cannot be made, nothing else is tried.
    fs::create_directories(userFolder, error);
    if (error) {
        report.problems.push_back(Describe("create", userFolder, error));
        return report;
    }
    PruneBrokenLinks(installedFolder, userFolder, report);
    LinkInstalledParts(installedFolder, userFolder, report);
    CopySampleBasesOnFirstStart(installedFolder, userFolder, report);
    return report;
}

ProgramFolderChoice ChooseProgramFolder(const fs::path& programFileFolder, const char* xdgDataHome, const char* home) {
    if (!IsSharedInstallation(programFileFolder)) return {programFileFolder, {}};
    const fs::path userFolder = PerUserProgramFolder(xdgDataHome, home);
    // No absolute folder to use: the choice's folder is empty, and the report holds this one
    // problem.
    if (userFolder.empty())
        return {{},
                {{},
                 {},
                 {},
                 {"Quorvel is installed for all users and keeps each user's files in "
                  "$XDG_DATA_HOME/quorvel or ~/.local/share/quorvel, but neither "
                  "XDG_DATA_HOME nor HOME names an absolute folder."}}};
    ProgramFolderChoice choice{userFolder, PrepareUserFolder(programFileFolder, userFolder)};
    std::error_code error;
    // The folder is used, despite any reported problems, as long as it exists as a directory;
    // otherwise it is cleared so callers see that no usable folder was found.
    if (!fs::is_directory(userFolder, error)) choice.folder.clear();
    return choice;
}

fs::path RunningProgramFileFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    // Without /proc the current folder is used; if that fails too, current_path returns an empty
    // path.
    return error ? fs::current_path(error) : program.parent_path();
}

ProgramFolderChoice ChooseProgramFolderForRunningProgram() {
    return ChooseProgramFolder(RunningProgramFileFolder(), NonEmptyVariable("XDG_DATA_HOME"), HomeFolder());
}

}  // namespace qrv
