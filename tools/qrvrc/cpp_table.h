#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rc_parse.h"

namespace qrv::rc {

// A C++ source defining `std::span<const qrv::BuiltInText> qrv::<function>()` (see
// src/i18n/builtin_texts.h): every text of the script, by increasing id. A script of more than one
// language is refused, since the table holds one text per id.
std::variant<std::string, RcError> WriteCppTable(const std::vector<RcString>& strings, std::string_view function,
                                                 std::string_view sourceName);

}  // namespace qrv::rc
