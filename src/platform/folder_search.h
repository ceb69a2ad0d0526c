#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qrv {

// The names of the folder's files (folders left out) that end in `suffix`, ignoring ASCII case, in the
// order a Windows folder search lists them: an NTFS folder lists its names in the order of their
// upper-case forms ("_x" after "a"); names that differ only in case (possible here) keep a fixed order.
// A missing or unreadable folder has none.
std::vector<std::string> FindFilesInFolderOrder(const std::filesystem::path& folder, std::string_view suffix);

}  // namespace qrv
