/*
 * Checks BarText, which puts the value for %2 and the name for %1 into a pattern, cutting the name
 * from its left behind an ellipsis so the result keeps within kBarCharacters.
 */
#include "review/bar_text.h"

#include <gtest/gtest.h>

namespace qrv::review {
namespace {

TEST(BarText, ANameIsShortenedFromTheLeftToKeepTheTextWithinTheBar) {
    const struct {
        std::u16string_view pattern, name, value, expected;
    } cases[] = {
        {u"%2 due: %1", u"verbs - due.qrv", u"2", u"2 due: verbs - due.qrv"},
        {u"%2 due: %1", u"English - Food - due.qrv", u"12", u"12 due: … - Food - due.qrv"},
        {u"Сегодня %2: %1", u"Английский - Еда - due.qrv", u"300", u"Сегодня 300: …да - due.qrv"},
        {u"Review of %1", u"English - Food.qrv", u"", u"Review of …lish - Food.qrv"},
        {u"Next review %1: %2", u"2026-01-22", u"5", u"Next review 2026-01-22: 5"},
        // A character beyond the Basic Multilingual Plane is kept whole or left out whole.
        {u"%2 due: %1", u"\U0001F34E apple - due.qrv", u"9", u"9 due: \U0001F34E apple - due.qrv"},
        {u"%2 due: %1", u"x\U0001F34En apple - due.qrv", u"9", u"9 due: …n apple - due.qrv"},
    };
    // In the last case the full text is 27 code units; the cut falls inside the apple's surrogate
    // pair, so the whole pair goes with the x, leaving 25.
    for (const auto& c : cases) {
        const std::u16string text = BarText(c.pattern, c.name, c.value);
        EXPECT_EQ(text, c.expected);
        EXPECT_LE(text.size(), kBarCharacters);
    }
}

}  // namespace
}  // namespace qrv::review
