#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qrv::kit {

// A text made one field of a tab-separated line of a plug-in's files: backslash, tab, line feed and
// carriage return written as \\, \t, \n and \r. Unescaping fails on a lone backslash or an unknown escape.
std::string EscapeField(std::string_view text);
std::optional<std::string> UnescapeField(std::string_view text);

}  // namespace qrv::kit
