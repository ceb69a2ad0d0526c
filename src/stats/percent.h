#pragma once
#include <cstdint>
#include <string>

namespace qrv {

// right / (right + wrong) as a whole percentage with a "%" sign, exact halves going to the even
// neighbour (12.5 -> 12, 37.5 -> 38); a zero total gives "0%".
std::string PercentText(int32_t right, int32_t wrong);

}  // namespace qrv
