#include "ui/font_set.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include <QFont>

#include "support/drawn_glyphs.h"

namespace qrv {
namespace {

using FontFiles = std::set<std::pair<std::string, int>>;  // file and face index

FontFiles FontsOf(FcConfig* config) {
    FontFiles files;
    const FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
            files.emplace(reinterpret_cast<const char*>(file), index);
        }
    }
    return files;
}

// The tests' main, as the program's, made the program's font set current before Qt started.
TEST(SystemFontSet, HoldsEveryFontOfTheSystemsOwnConfiguration) {
    FcConfig* system = FcInitLoadConfigAndFonts();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(FontsOf(FcConfigGetCurrent()), FontsOf(system));
    FcConfigDestroy(system);
}

// Latin, Cyrillic and IPA are drawn by the family the window asks for; what it lacks (the test
// dependencies install fonts for Chinese, Devanagari and Thai) by a system font that has it.
TEST(SystemFontSet, WindowFamiliesDrawWhatTheyHaveAndSystemFontsTheRest) {
    const struct {
        const char* family;
        const char* text;
        bool drawnByFamily;
    } cases[] = {
        {"Liberation Sans", "Quick brown fox, съешь же ещё [ˈθɪŋkɪŋ]", true},
        {"DejaVu Sans", "Quick brown fox, съешь же ещё [ʂweɪ˨˩˦ ʊə ɡ]", true},
        {"Liberation Sans", "水", false},
        {"Liberation Sans", "नमस्ते", false},
        {"DejaVu Sans", "สวัสดี", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + ": " + c.text);
        const test::DrawnGlyphs drawn = test::Draw(QString::fromUtf8(c.text), QFont(QString::fromLatin1(c.family)));
        EXPECT_TRUE(drawn.faults.isEmpty()) << drawn.faults.join("; ").toStdString();
        ASSERT_FALSE(drawn.families.isEmpty());
        for (const QString& family : drawn.families)
            EXPECT_EQ(family == QLatin1String(c.family), c.drawnByFamily) << family.toStdString();
    }
}

}  // namespace
}  // namespace qrv
