#pragma once
#include <string>
#include <string_view>

namespace qrv::kit {

// The host's texts are UTF-16; files, paths and the system's messages are UTF-8.

// A lone surrogate becomes "?".
std::string Utf8(std::u16string_view text);
// Each ill-formed part becomes U+FFFD, so nothing read is lost silently.
std::u16string Utf16(std::string_view utf8);

// A UTF-16 unit in lower case, for sorting and matching names ignoring case in every script; surrogates and
// units without a lower case stay.
char16_t FoldCase(char16_t unit);

// Decimal text, for what a plug-in shows.
std::u16string Decimal(long long value);

// The text after the last '/', or the whole text if there is none.
std::string FileNamePart(std::string_view path);

}  // namespace qrv::kit
