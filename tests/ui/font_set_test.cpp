#include "ui/font_set.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qrv {
namespace {

std::set<std::string> Families() {
    std::set<std::string> families;
    FcPattern* all = FcPatternCreate();
    FcObjectSet* family = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, all, family);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch)
            families.insert(reinterpret_cast<const char*>(name));
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(family);
    FcPatternDestroy(all);
    return families;
}

// The window's fonts stay, every other one leaves the set (the test machine has them: the build needs them).
TEST(WindowFontSet, HoldsTheWindowsFamiliesAlone) {
    UseWindowFontSet();
    const std::set<std::string> families = Families();
    EXPECT_TRUE(families.count("DejaVu Sans"));
    EXPECT_TRUE(families.count("Liberation Sans"));
    for (const std::string& name : families)
        EXPECT_TRUE(name.rfind("DejaVu", 0) == 0 || name == "Liberation Sans") << name;
}

}  // namespace
}  // namespace qrv
