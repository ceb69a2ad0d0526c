#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qrv {

// The one way the program, its editor and the bundled plug-ins replace a file's content; nothing else
// writes a user's file in place.
//
// The new content goes into a temporary file in the target's folder (created without a name where the
// file system allows, else as ".<name>.<8 hex digits>.tmp", locked while it lives), is synced, given the
// old file's owner and permission bits, and renamed over the target; then the folder is synced. So the
// file holds either its old or its new content, even after a crash or a kill, and no temporary file
// outlives the next write. A symbolic link is written through: the file it points to (made if missing)
// gets the content and the link stays. A read-only file is refused, though a rename could replace it.
//
// Returns nothing once the file holds `bytes`; otherwise the reason in the system's words ("No space left
// on device", "Permission denied"), and the file is as it was.
//
// A file a program makes on its own (a plug-in's companion base, its ledger) is never written through a
// link: with SymbolicLinks::Refuse a link of that name is refused and left as it is.
enum class SymbolicLinks { WriteThrough, Refuse };
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                               SymbolicLinks links = SymbolicLinks::WriteThrough);

}  // namespace qrv
