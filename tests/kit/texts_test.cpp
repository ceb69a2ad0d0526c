/*
 * Tests Pick, which chooses the Russian text of a Text for a pack named Russian in either script
 * and any case and the English text otherwise, and Format, which fills the numbered places %1, %2
 * and so on.
 */
#include "kit/texts.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace qrv::kit {
namespace {

TEST(PluginTexts, RussianPacksAreKnownByTheirNameInEitherScript) {
    const Text greeting{u"Hello", u"Привет"};
    const struct {
        std::u16string_view language;
        std::u16string_view expected;
    } cases[] = {
        {u"Russian", u"Привет"}, {u"RUSSIAN", u"Привет"}, {u"Русский", u"Привет"}, {u"русский", u"Привет"},
        {u"English", u"Hello"},  {u"Deutsch", u"Hello"},  {u"", u"Hello"},
    };
    for (const auto& [language, expected] : cases) EXPECT_EQ(Pick(greeting, language), expected) << ToStore(language);
}

TEST(PluginTexts, AMissingTranslationFallsBackToEnglish) {
    // An empty Russian text falls back to the English one.
    EXPECT_EQ(Pick(Text{u"Hello", u""}, u"Russian"), u"Hello");
}

TEST(PluginTexts, FormatFillsNumberedPlacesInAnyOrder) {
    EXPECT_EQ(Format(u"%2 of %1", {u"ten", u"three"}), u"three of ten");
    // %% gives a single percent sign, and a place with no argument to fill it, here %3 given one
    // argument, is left as written.
    EXPECT_EQ(Format(u"100%% done, %3 stays", {u"a"}), u"100% done, %3 stays");
    // A lone % at the very end is kept as it is.
    EXPECT_EQ(Format(u"ends in %", {}), u"ends in %");
}

}  // namespace
}  // namespace qrv::kit
