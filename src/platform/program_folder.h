#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/program_files.h"

namespace qrv {

// Whether the program file's folder holds an installed copy (a package under /usr), shared by every user
// of the machine and never written to. It says so by kSharedInstallMarker beside the program file; a
// folder the user cannot write to is treated the same.
bool IsSharedInstallation(const std::filesystem::path& programFileFolder);

// $XDG_DATA_HOME/quorvel, or ~/.local/share/quorvel when it is unset or not absolute; empty when
// neither gives an absolute folder. The arguments are the variables' values, null when unset.
std::filesystem::path PerUserProgramFolder(const char* xdgDataHome, const char* home);

// What preparing the per-user folder did, and what it could not do, in words for the user.
struct UserFolderReport {
    std::vector<std::filesystem::path> linked;  // new links into the installed folder
    std::vector<std::filesystem::path> copied;  // sample bases copied
    std::vector<std::filesystem::path> pruned;  // our links whose installed file is gone
    std::vector<std::string> problems;
};

// Makes the per-user folder offer the installed parts: a link to each installed language pack,
// bundled plug-in and the editor that the user has no file of that name for, and copies of the
// sample bases when the user's Bases folder does not exist yet (the first start). A file of the
// user's is never replaced; only links of ours whose installed file has gone are removed.
UserFolderReport PrepareUserFolder(const std::filesystem::path& installedFolder,
                                   const std::filesystem::path& userFolder);

struct ProgramFolderChoice {
    std::filesystem::path folder;  // empty when no usable folder was found
    UserFolderReport report;
};

// The program file's own folder when it is a writable, unshared one (a build tree or a portable
// copy); otherwise the prepared per-user folder.
ProgramFolderChoice ChooseProgramFolder(const std::filesystem::path& programFileFolder, const char* xdgDataHome,
                                        const char* home);

// The folder of the running program file, found through /proc/self/exe and so through any link to it.
std::filesystem::path RunningProgramFileFolder();

// ChooseProgramFolder for the running program and the user's environment (XDG_DATA_HOME, HOME).
ProgramFolderChoice ChooseProgramFolderForRunningProgram();

}  // namespace qrv
