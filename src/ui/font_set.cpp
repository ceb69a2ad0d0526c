#include "ui/font_set.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

namespace qrv {

namespace {

// Fonts are selected by family: a rule on file names would also reject the folders that hold them.
constexpr const char* kWindowFonts =
    "<?xml version=\"1.0\"?>\n"
    "<fontconfig><selectfont>"
    "<acceptfont>"
    "<pattern><patelt name=\"family\"><string>DejaVu Sans</string></patelt></pattern>"
    "<pattern><patelt name=\"family\"><string>DejaVu Sans Mono</string></patelt></pattern>"
    "<pattern><patelt name=\"family\"><string>DejaVu Serif</string></patelt></pattern>"
    "<pattern><patelt name=\"family\"><string>Liberation Sans</string></patelt></pattern>"
    "</acceptfont>"
    "<rejectfont><pattern/></rejectfont>"
    "</selectfont></fontconfig>";

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;

// The system's configuration (FONTCONFIG_FILE still names it) with the window's rule after it.
Config WindowFontConfig() {
    Config config(FcConfigCreate());
    if (!config) return nullptr;
    const bool loaded =
        FcConfigParseAndLoad(config.get(), nullptr, FcTrue) &&
        FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(kWindowFonts), FcTrue) &&
        FcConfigBuildFonts(config.get());
    if (!loaded) return nullptr;
    const FcFontSet* fonts = FcConfigGetFonts(config.get(), FcSetSystem);
    return fonts && fonts->nfont > 0 ? std::move(config) : nullptr;
}

}  // namespace

void UseWindowFontSet() {
    if (const Config config = WindowFontConfig()) FcConfigSetCurrent(config.get());  // takes its own reference
}

}  // namespace qrv
