#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace qrv::editor {

// The line (from 1) of the first byte that is not part of well-formed UTF-8; 0 when all of it is.
size_t FirstLineNotUtf8(std::string_view bytes);

// Runs of blanks (space, tab, line breaks, vertical tab, form feed; with `nbsp`, U+00A0 too) become one
// space, and none is left at either end: what a learner can type.
std::string SqueezedBlanks(std::string_view text, bool nbsp = false);

// Whether the text is already as SqueezedBlanks leaves it.
bool HasOnlySingleInnerSpaces(std::string_view text);

}  // namespace qrv::editor
