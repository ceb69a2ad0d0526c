/*
 * Converts between the kit's packed 0xRRGGBB colours and the platform's Rgb triples around
 * qrv::ReadableShade.
 */
#include "kit/readable_colour.h"

#include <cstdio>

#include "platform/colour_contrast.h"

namespace qrv::kit {

namespace {

Rgb Split(uint32_t colour) {
    return {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)};
}

}  // namespace

uint32_t ReadableShade(uint32_t colour, uint32_t background) {
    const Rgb shade = qrv::ReadableShade(Split(colour), Split(background));
    return uint32_t{shade.r} << 16 | uint32_t{shade.g} << 8 | shade.b;
}

std::string ProblemTextStyle(uint32_t background) {
    char style[16];
    // Sixteen chars hold "color: #", six hex digits and the NUL; the mask keeps the hex at six
    // digits.
    std::snprintf(style, sizeof style, "color: #%06x",
                  static_cast<unsigned>(ReadableShade(0xc00000, background) & 0xffffff));
    return style;
}

}  // namespace qrv::kit
