/*
 * Computes WCAG 2 luminance and contrast from sRGB bytes, and finds a readable shade by moving
 * only a colour's HSL lightness. ReadableShade converts to HSL once, then rebuilds RGB for each
 * trial lightness and measures it with ContrastRatio, so hue and saturation stay fixed.
 */
#include "platform/colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace qrv {

namespace {

double Linear(uint8_t channel) {
    // This undoes the sRGB gamma. Channel 255 gives 1.0. Channel 10 gives 0.039, which is under
    // the 0.04045 knee, so it becomes 0.039 / 12.92 ≈ 0.003.
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb colour) {
    return 0.2126 * Linear(colour.r) + 0.7152 * Linear(colour.g) + 0.0722 * Linear(colour.b);
}

struct Hsl {
    double h = 0, s = 0, l = 0;  // hue in turns, saturation and lightness from 0 to 1
};

Hsl ToHsl(Rgb colour) {
    const double r = colour.r / 255.0, g = colour.g / 255.0, b = colour.b / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    Hsl hsl;
    hsl.l = (high + low) / 2;
    const double span = high - low;
    // A grey has no chroma, so hue and saturation stay 0 and nothing below divides by a zero span.
    if (span == 0) return hsl;
    hsl.s = span / (1 - std::abs(2 * hsl.l - 1));
    double sixths = 0;
    if (high == r)
        sixths = std::fmod((g - b) / span + 6, 6);
    else if (high == g)
        sixths = (b - r) / span + 2;
    else
        sixths = (r - g) / span + 4;
    hsl.h = sixths / 6;
    return hsl;
}

uint8_t Channel(double value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

Rgb FromHsl(const Hsl& hsl) {
    const double chroma = (1 - std::abs(2 * hsl.l - 1)) * hsl.s;
    const double sixths = hsl.h * 6;
    const double x = chroma * (1 - std::abs(std::fmod(sixths, 2) - 1));
    double r = 0, g = 0, b = 0;
    // Pure red traced back: l 0.5, s 1, h 0 give chroma 1, x 0, case 0 and m 0, so the result is
    // (255, 0, 0).
    switch (static_cast<int>(sixths) % 6) {
        case 0: r = chroma, g = x; break;
        case 1: r = x, g = chroma; break;
        case 2: g = chroma, b = x; break;
        case 3: g = x, b = chroma; break;
        case 4: r = x, b = chroma; break;
        default: r = chroma, b = x; break;
    }
    const double m = hsl.l - chroma / 2;
    return {Channel(r + m), Channel(g + m), Channel(b + m)};
}

}  // namespace

double ContrastRatio(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    // For white against black this is (1 + 0.05) / (0 + 0.05) = 21, in either argument order.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Black and white stand out equally from a background of luminance 0.179.
bool IsLightBackground(Rgb background) {
    return Luminance(background) > 0.179;
}

Rgb ReadableShade(Rgb colour, Rgb background, double ratio) {
    if (ContrastRatio(colour, background) >= ratio) return colour;
    Hsl shade = ToHsl(colour);
    // The lightness between the colour's own and the far end that first reaches the ratio.
    double near = shade.l, far = IsLightBackground(background) ? 0.0 : 1.0;
    const auto withLightness = [&shade](double l) {
        Hsl moved = shade;
        moved.l = l;
        return FromHsl(moved);
    };
    // When even the far end falls short, it is the most contrasting shade there is.
    if (ContrastRatio(withLightness(far), background) < ratio) return withLightness(far);
    // Each halving keeps far at a lightness that reaches the ratio and near at one that does not.
    // After 24 halvings the gap is under 2^-24, so far is the passing lightness nearest the
    // colour's own.
    for (int step = 0; step < 24; ++step) {
        const double middle = (near + far) / 2;
        (ContrastRatio(withLightness(middle), background) >= ratio ? far : near) = middle;
    }
    // Channels rounded to whole steps may fall just short; a step further makes up for it.
    const double step = IsLightBackground(background) ? -1.0 / 255 : 1.0 / 255;
    while (ContrastRatio(withLightness(far), background) < ratio) far = std::clamp(far + step, 0.0, 1.0);
    return withLightness(far);
}

}  // namespace qrv
