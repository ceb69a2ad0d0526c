#include "kit/readable_colour.h"

#include <gtest/gtest.h>

#include "platform/colour_contrast.h"

namespace qrv::kit {
namespace {

Rgb Split(uint32_t colour) {
    return {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)};
}

// The problem text of an options window reads on the palettes a desktop gives, light or dark, and keeps
// its red where it already reads.
TEST(ReadableColour, TheProblemRedReadsOnEveryBackground) {
    const uint32_t backgrounds[] = {0xffffff, 0xefefef, 0xf6f5f4, 0x353535, 0x242424, 0x000000};
    for (uint32_t background : backgrounds) {
        const uint32_t shade = ReadableShade(0xc00000, background);
        EXPECT_GE(ContrastRatio(Split(shade), Split(background)), 4.5) << std::hex << background;
        EXPECT_GT(Split(shade).r, Split(shade).g) << std::hex << background;  // still red
    }
    EXPECT_EQ(ProblemTextStyle(0xffffff), "color: #c00000");
    EXPECT_NE(ProblemTextStyle(0x242424), "color: #c00000");
}

}  // namespace
}  // namespace qrv::kit
