#pragma once

#include <vector>

#include "pe_write.h"
#include "rc_parse.h"

namespace qrv::rc {

// Groups texts into RT_STRING blocks: block id/16 + 1 holds 16 length-prefixed UTF-16LE texts, the
// ids missing from the script as empty ones.
std::vector<Resource> BuildStringBlocks(const std::vector<RcString>& strings);

}  // namespace qrv::rc
