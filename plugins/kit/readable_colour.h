#pragma once
#include <cstdint>
#include <string>

namespace qrv::kit {

// A plug-in's own colour (0xRRGGBB) in the shade of its hue that reads against the background drawn, as the
// program draws its own coloured texts: a contrast of at least 4.5:1, in a light palette and a dark one.
uint32_t ReadableShade(uint32_t colour, uint32_t background);

// The style sheet of an options window's problem text: dark red, or a lighter red on a dark background.
std::string ProblemTextStyle(uint32_t background);

}  // namespace qrv::kit
