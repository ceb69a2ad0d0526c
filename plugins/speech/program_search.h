#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qrv::speech {

// The program file `name` in the folders of a PATH value: the first regular file there the user may run.
// Only absolute folders count; an empty or relative entry would run whatever the current folder holds.
std::optional<std::filesystem::path> FindProgram(std::string_view name, std::string_view searchPath);

// The PATH of the process as it is now, or the system's default search path when it has none.
std::string ProcessSearchPath();

}  // namespace qrv::speech
