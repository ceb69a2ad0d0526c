#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/pe_strings.h"

namespace qrv {

// The pack file of a language as the language list names it; the folder path ends with a separator.
std::filesystem::path PackFile(const std::filesystem::path& langsFolder, const std::u16string& language);

// A pack's text of an id, cut to what a control is given of one text; empty when the pack lacks the id.
std::u16string PackText(const StringTable& table, int id);

// A language text in the 8-bit store with its "%s" replaced by a name.
std::string WithName(std::u16string_view format, const std::string& name);
// The same with each "%s" in turn replaced by the next name; a "%s" inside a name stays as it is.
std::string WithNames(std::u16string_view format, std::initializer_list<std::string> names);

// A language text with its "%s" replaced by a text; a text without "%s" stays as it is.
std::u16string WithText(std::u16string_view format, std::u16string_view text);

}  // namespace qrv
