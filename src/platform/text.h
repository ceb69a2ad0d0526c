#pragma once

#include <string>
#include <string_view>

namespace qrv {

// Program texts are UTF-16; the 8-bit store (INI files, paths, clipboard, message boxes) is UTF-8.

// UTF-16 -> UTF-8; a lone surrogate becomes "?".
std::string ToStore(std::u16string_view text);

// UTF-8 -> UTF-16; each ill-formed part becomes U+FFFD, so nothing read from the store is lost silently.
std::u16string FromStore(std::string_view bytes);

// Same as FromStore; for literals in code and tests.
std::u16string U16(std::string_view utf8);

// One line of a word base. Sequences of 1 to 3 bytes decode, and 4-byte sequences decode to a
// surrogate pair so that emoji in a base show. Any malformed sequence (stray continuation byte, missing
// continuation, cut off by the end of the line, lead byte F5-FF, beyond U+10FFFF) empties the whole
// line. A BOM is an ordinary U+FEFF; overlong forms decode as written.
std::u16string DecodeBaseLine(std::string_view bytes);

// A UTF-16 unit in lower case by the C.UTF-8 locale, for matching names and searching ignoring case in
// every script, as Windows matches file names; surrogates and units without a lower case stay.
char16_t FoldCase(char16_t unit);
bool SameIgnoringCase(std::u16string_view a, std::u16string_view b);

// Decimal text, for captions.
std::u16string IntToText(long long value);

// The text after the last '/', or the whole text if there is none.
std::string FileNamePart(std::string_view path);

}  // namespace qrv
