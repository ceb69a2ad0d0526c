#pragma once
#include "platform/controls.h"

namespace qrv {

// The contrast ratio of two colours as WCAG 2 defines it, from 1 (the same) to 21 (black on white).
double ContrastRatio(Rgb a, Rgb b);

// The colour itself when it stands out from the background by at least the ratio given; otherwise the shade
// of the same hue nearest to it that does, darker on a light background and lighter on a dark one. On a
// background where no shade reaches the ratio, the most contrasting one.
Rgb ReadableShade(Rgb colour, Rgb background, double ratio = 4.5);

// Whether text on this background is better dark than light.
bool IsLightBackground(Rgb background);

}  // namespace qrv
