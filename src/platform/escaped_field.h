#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qrv {

// A text made one field of a tab-separated line of the program's own files: backslash, tab, line feed and
// carriage return written as \\, \t, \n and \r. Unescaping fails on a lone backslash or an unknown escape.
std::string EscapeField(std::string_view text);
std::optional<std::string> UnescapeField(std::string_view text);

}  // namespace qrv
