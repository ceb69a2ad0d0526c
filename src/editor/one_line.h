#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace qrv::editor {

// A library's message as the one line the user is given: line breaks and other blanks become one space,
// the ends are trimmed, and a message longer than `longest` bytes is cut there and ends in "…".
std::string OneLine(std::string_view message, size_t longest = std::string_view::npos);

}  // namespace qrv::editor
