#pragma once
#include <string>
#include <string_view>

#include "platform/shell.h"

namespace qrv {

inline constexpr std::string_view kBuildNumber = "26";

// The GET of the update file, with the headers the update server has always seen.
HttpRequest UpdateRequest(std::string address);

// The version text of an update file (8-bit store bytes): the characters from the 9th up to the one before
// the first line feed, counted in UTF-16 units. Empty without a line feed or with a first line of 9
// characters or fewer. A carriage return before the line feed stays part of it.
std::string VersionFromUpdateFile(std::string_view body);

// Byte by byte, a longer text being greater when the shorter one begins it: "3" > "26", "100" < "26".
bool IsNewerThanThisBuild(std::string_view version);

}  // namespace qrv
