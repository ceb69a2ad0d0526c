#pragma once
#include <cstdint>

// The colour and style codes of a service bar notice, the program's own and the plug-ins' alike.
namespace qrv::notice {

inline constexpr int32_t kBlack = 0;
inline constexpr int32_t kBlue = 1;
inline constexpr int32_t kRed = 2;
inline constexpr int32_t kGreen = 3;

inline constexpr int32_t kPlain = 0;
inline constexpr int32_t kBold = 1;
inline constexpr int32_t kItalic = 2;
inline constexpr int32_t kUnderline = 3;

}  // namespace qrv::notice
