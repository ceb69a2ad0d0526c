/*
 * Table-driven checks of the text helpers. ToStore turns UTF-16 into UTF-8, and FromStore and U16
 * turn it back, putting U+FFFD where the bytes are ill-formed. DecodeBaseLine is stricter about
 * broken sequences, since any one of them empties the whole line, yet it accepts overlong forms
 * and encoded surrogates as written. IntToText and FileNamePart cover decimal text and the part of
 * a path after the last slash.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace qrv {
namespace {

// One row used by both the ToStore and FromStore tables: text is the UTF-16 side and bytes the
// UTF-8 side. Each table reads its rows in one direction only, so a row holds only for the test it
// sits in.
struct StoreCase {
    const char* name;
    std::u16string text;
    std::string bytes;
};

TEST(ToStoreTest, EncodesUtf8AndTurnsLoneSurrogatesIntoQuestionMarks) {
    const StoreCase cases[] = {
        {"empty", u"", ""},
        {"ascii", u"Haus", "Haus"},
        {"two and three bytes", u"д€", "\xD0\xB4\xE2\x82\xAC"},
        {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"pair at the top of the range", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {"lone high at end", u"a\xD83D", "a?"},
        {"lone low", u"\xDE00z", "?z"},
        {"high then non-surrogate", u"\xD83Dx", "?x"},
        {"reversed pair", u"\xDE00\xD83D", "??"},
        {"nul kept", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    };
    // Streaming c.name labels a failure with its row, since the loop itself reports no position.
    for (const StoreCase& c : cases) EXPECT_EQ(ToStore(c.text), c.bytes) << c.name;
}

// Each ill-formed piece gets its own U+FFFD, one per byte: two for the overlong pair, three for
// the encoded surrogate, four past U+10FFFF. A sequence cut off, whether at the end or before
// ASCII, gives a single one, and the ASCII after it survives.
TEST(FromStoreTest, DecodesUtf8AndReplacesEachIllFormedPart) {
    // Literals are split after a hex escape so that the next letter is not read as one more hex
    // digit of it.
    const StoreCase cases[] = {
        {"empty", u"", ""},
        {"mixed", u"Дом € \U0001F600", "\xD0\x94\xD0\xBE\xD0\xBC \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"invalid byte",
         u"a\xFFFD"
         u"b",
         "a\xFF"
         "b"},
        {"stray continuation",
         u"\xFFFD"
         u"a",
         "\x80"
         "a"},
        {"truncated at end", u"x\xFFFD", "x\xE2\x82"},
        {"truncated before ascii",
         u"\xFFFD"
         u"A",
         "\xE2\x82"
         "A"},
        {"overlong refused", u"\xFFFD\xFFFD", "\xC0\x80"},
        {"encoded surrogate refused", u"\xFFFD\xFFFD\xFFFD", "\xED\xA0\x80"},
        {"beyond U+10FFFF refused", u"\xFFFD\xFFFD\xFFFD\xFFFD", "\xF4\x90\x80\x80"},
        {"latin-1 umlaut", u"M\xFFFDller", "M\xFCller"},
    };
    for (const StoreCase& c : cases) {
        EXPECT_EQ(FromStore(c.bytes), c.text) << c.name;
        // U16 is held to the same table, so it must decode exactly as FromStore does.
        EXPECT_EQ(U16(c.bytes), c.text) << c.name;
    }
}

TEST(FromStoreTest, RoundTripsWhatToStoreWrote) {
    // ß and the Cyrillic take the two-byte form, 街 the three-byte form and the final character a
    // surrogate pair, so one round trip exercises every length.
    const std::u16string text = u"Straße, улица, 街, \U0001F697";
    EXPECT_EQ(FromStore(ToStore(text)), text);
}

// Same fields as StoreCase but with bytes first, since here the bytes are the input.
struct BaseLineCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

// Unlike FromStore, overlong forms and an encoded surrogate decode to the value they spell:
// "\xC1\x81" gives "A" and "\xED\xA0\x80" a lone U+D800. A leading EF BB BF is kept as U+FEFF, not
// stripped.
TEST(DecodeBaseLineTest, DecodesWellFormedLines) {
    const BaseLineCase cases[] = {
        {"empty", "", u""},
        {"ascii", "house", u"house"},
        {"cyrillic", "\xD0\xB4\xD0\xBE\xD0\xBC", u"дом"},
        {"ipa", "[ha\xCA\x8As]", u"[haʊs]"},
        {"three bytes", "\xE2\x82\xAC", u"€"},
        {"four bytes give a surrogate pair", "\xF0\x9F\x8D\x8E", u"\U0001F34E"},
        {"bom is an ordinary character", "\xEF\xBB\xBFhouse", u"\xFEFFhouse"},
        {"overlong two bytes as written", "\xC1\x81", u"A"},
        {"overlong four bytes as written", "\xF0\x80\x81\x81", u"A"},
        {"encoded surrogate as written", "\xED\xA0\x80", u"\xD800"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const BaseLineCase& c : cases) EXPECT_EQ(DecodeBaseLine(c.bytes), c.text) << c.name;
}

// Where FromStore would replace one piece, DecodeBaseLine drops everything. A stray continuation,
// a missing continuation, a cut-off sequence, a lead byte of F5 or above, or a value past U+10FFFF
// all return an empty string, and so does text in a single-byte legacy encoding.
TEST(DecodeBaseLineTest, AnyMalformedSequenceEmptiesTheWholeLine) {
    const char* const cases[] = {
        "a\x80"
        "b",  // stray continuation
        "\xD0"
        "a",             // lead without its continuation
        "Haus\xD0",      // two-byte sequence cut off by the end of the line
        "Haus\xE2\x82",  // three-byte sequence cut off
        "\xF0\x9F\x8D",  // four-byte sequence cut off
        "\xE2\x82"
        "A",                 // continuation missing in the middle
        "\xF5\x80\x80\x80",  // F5-FF never lead
        "ok \xFF",
        "\xF4\x90\x80\x80",  // beyond U+10FFFF
        "\xE4\xEE\xEC",      // "дом" in windows-1251
        "M\xFCller",         // latin-1
    };
    // Each row is a C string turned into std::string, so no row can carry an embedded NUL; the raw
    // bytes are streamed as the label.
    for (const char* bytes : cases) EXPECT_EQ(DecodeBaseLine(bytes), u"") << bytes;
}

TEST(IntToTextTest, WritesDecimal) {
    EXPECT_EQ(IntToText(0), u"0");
    EXPECT_EQ(IntToText(-42), u"-42");
    EXPECT_EQ(IntToText(1234567890123), u"1234567890123");
    // LLONG_MIN has no positive counterpart in long long, so this row catches any path that
    // negates the value before writing its digits.
    EXPECT_EQ(IntToText(LLONG_MIN), u"-9223372036854775808");
}

// Only '/' separates parts. A trailing slash or an empty input leaves an empty name, and a
// backslash path comes back whole.
TEST(FileNamePartTest, TakesTheTextAfterTheLastSlash) {
    EXPECT_EQ(FileNamePart("/home/ann/Bases/English - Food.qrv"), "English - Food.qrv");
    EXPECT_EQ(FileNamePart("Food.qrv"), "Food.qrv");
    EXPECT_EQ(FileNamePart("/home/ann/"), "");
    EXPECT_EQ(FileNamePart(""), "");
    EXPECT_EQ(FileNamePart("C:\\Bases\\Food.qrv"), "C:\\Bases\\Food.qrv");
}

}  // namespace
}  // namespace qrv
