#include "ui/font_set.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace qrv {

namespace {

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;

// The system's configuration (FONTCONFIG_FILE still names it) and its fonts, from fontconfig's caches.
Config SystemFontConfig() {
    Config config(FcConfigCreate());
    if (!config) return nullptr;
    if (!FcConfigParseAndLoad(config.get(), nullptr, FcTrue) || !FcConfigBuildFonts(config.get())) return nullptr;
    const FcFontSet* fonts = FcConfigGetFonts(config.get(), FcSetSystem);
    return fonts && fonts->nfont > 0 ? std::move(config) : nullptr;
}

}  // namespace

// Without a font, fontconfig's own start-up stays: it falls back to a configuration of its own.
void UseSystemFontSet() {
    if (const Config config = SystemFontConfig()) FcConfigSetCurrent(config.get());  // takes its own reference
}

}  // namespace qrv
