/*
 * Tests ContrastRatio against fixed WCAG ratios, and ReadableShade, which returns a colour with at
 * least a 4.5 contrast ratio against a background. ReadableShade leaves a readable colour as it
 * is, otherwise darkens or lightens it while keeping its channel order. When no shade reaches the
 * asked ratio, it returns the one with the highest ratio.
 */
#include "platform/colour_contrast.h"

#include <gtest/gtest.h>

#include <array>

namespace qrv {
namespace {

constexpr Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0}, kLightGrey{240, 240, 240}, kAdwaitaDark{53, 53, 53},
    kMidGrey{119, 119, 119};

// The ratio is (L1 + 0.05) / (L2 + 0.05), with the lighter luminance on top, so black and white
// give 1.05 / 0.05 = 21 in either order. The 0.01 tolerance covers the two-decimal expected
// values.
TEST(ContrastRatioTest, FollowsTheWcagFormula) {
    struct Case {
        Rgb a, b;
        double ratio;
    };
    const Case cases[] = {
        {kBlack, kWhite, 21.0},      {kWhite, kBlack, 21.0},      {kWhite, kWhite, 1.0},    {{255, 0, 0}, kWhite, 4.0},
        {{0, 128, 0}, kWhite, 5.14}, {{0, 0, 255}, kWhite, 8.59}, {kMidGrey, kWhite, 4.48},
    };
    for (const Case& c : cases) EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01);
}

// The hue is kept when no channel changes order and a pure primary stays pure on a light background.
bool SameOrder(Rgb a, Rgb b) {
    // The equality flags catch a grey becoming tinted and two equal channels being split. For
    // example, red {255, 0, 0} and a darkened {200, 0, 0} both give false, false, false, false,
    // true.
    const auto order = [](Rgb c) { return std::array{c.r < c.g, c.g < c.b, c.r < c.b, c.r == c.g, c.g == c.b}; };
    return order(a) == order(b);
}

TEST(ReadableShadeTest, KeepsTheHueAndReachesTheRatio) {
    enum class Way { Kept, Darker, Lighter };
    struct Case {
        const char* name;
        Rgb colour, background;
        Way way;
    };
    const Case cases[] = {
        {"green on white is readable already", {0, 128, 0}, kWhite, Way::Kept},
        {"blue on light grey is readable already", {0, 0, 255}, kLightGrey, Way::Kept},
        {"red on light grey is darkened", {255, 0, 0}, kLightGrey, Way::Darker},
        {"red on white is darkened", {255, 0, 0}, kWhite, Way::Darker},
        {"green on a dark panel is lightened", {0, 128, 0}, kAdwaitaDark, Way::Lighter},
        {"blue on a dark panel is lightened", {0, 0, 255}, kAdwaitaDark, Way::Lighter},
        {"red on black is readable already", {255, 0, 0}, kBlack, Way::Kept},
        {"red on a dark panel is lightened", {255, 0, 0}, kAdwaitaDark, Way::Lighter},
        {"black on a dark panel turns light", kBlack, kAdwaitaDark, Way::Lighter},
    };
    for (const Case& c : cases) {
        const Rgb shade = ReadableShade(c.colour, c.background);
        EXPECT_GE(ContrastRatio(shade, c.background), 4.5) << c.name;
        // The channel sums serve as a rough brightness, enough to tell which way the shade moved.
        const int before = c.colour.r + c.colour.g + c.colour.b, after = shade.r + shade.g + shade.b;
        switch (c.way) {
            case Way::Kept: EXPECT_EQ(shade, c.colour) << c.name; break;
            case Way::Darker: EXPECT_LT(after, before) << c.name; break;
            case Way::Lighter: EXPECT_GT(after, before) << c.name; break;
        }
        // Black has no hue to keep, so only the ratio and brightness checks apply to it.
        if (c.colour != kBlack) {
            EXPECT_TRUE(SameOrder(shade, c.colour)) << c.name;
        }
    }
}

TEST(ReadableShadeTest, ChangesNoMoreThanNeeded) {
    const Rgb shade = ReadableShade({255, 0, 0}, kLightGrey);
    // Black on this grey would give about 18, so staying under 4.7 shows the shade stops near the
    // 4.5 threshold.
    EXPECT_LT(ContrastRatio(shade, kLightGrey), 4.7);
}

TEST(ReadableShadeTest, OnAMidGreyGivesTheFarthestShadeWhenNoneIsEnough) {
    // Grey 119 gives about 4.69 against black and 4.48 against white, so neither reaches 7, and
    // black, the higher of the two, is expected.
    const Rgb shade = ReadableShade({255, 0, 0}, kMidGrey, 7.0);
    EXPECT_EQ(shade, kBlack);
}

}  // namespace
}  // namespace qrv
