#include "training/letter_compare.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

namespace qrv {
namespace {

// One character per cell: G green, R red, B blue, '.' none; cells not written are '.'.
std::string ColourRow(const LetterVerdict& verdict) {
    std::string row;
    for (const LetterCell& cell : verdict.cells) {
        switch (cell.colour) {
            case LetterColour::None: row += '.'; break;
            case LetterColour::Green: row += 'G'; break;
            case LetterColour::Red: row += 'R'; break;
            case LetterColour::Blue: row += 'B'; break;
        }
    }
    return row;
}

std::string Padded(std::string row) {
    row.resize(20, '.');
    return row;
}

std::string TypedRow(const LetterVerdict& verdict) {
    std::string row;
    for (const LetterCell& cell : verdict.cells) row += cell.typed + "|";
    return row;
}

struct CompareCase {
    const char* name;
    std::u16string answer;
    std::u16string translation;
    std::string colours;
    int correct;
    int incorrect;
};

const std::u16string kTwentyFive = u"abcdefghijklmnopqrstuvwxy";

TEST(CompareLettersTest, ColoursAndCountsEachPosition) {
    std::u16string wrong22nd = kTwentyFive;
    wrong22nd[21] = u'Z';
    const CompareCase cases[] = {
        {"right answer", u"Haus", u"Haus", "GGGG", 4, 0},
        {"case counts", u"haus", u"Haus", "RGGG", 3, 1},
        {"missing letter", u"Hau", u"Haus", "GGGR", 3, 1},
        {"letters beyond the translation", u"Hausen", u"Haus", "GGGGBB", 4, 0},
        {"wrong 22nd of 25 letters", wrong22nd, kTwentyFive, std::string(20, 'G'), 20, 0},
        {"trailing space", u"Haus ", u"Haus", "GGGGB", 4, 0},
        {"trailing space after 20 letters", kTwentyFive + u" ", kTwentyFive, std::string(20, 'G'), 20, 0},
        {"inserted letter shifts the rest", u"Hhaus", u"Haus", "GRRRB", 1, 3},
        {"cyrillic", u"кот", u"кит", "GRG", 2, 1},
        {"empty answer", u"", u"Haus", "RRRR", 0, 4},
        {"empty translation", u"ab", u"", "BB", 0, 0},
        {"both empty", u"", u"", "", 0, 0},
        {"a wrong emoji is one wrong letter", u"\U0001F600", u"\U0001F601", "R", 0, 1},
        {"a right emoji is one right letter", u"a\U0001F600", u"a\U0001F600", "GG", 2, 0},
        {"an emoji against a letter", u"a\U0001F600", u"ab", "GR", 1, 1},
        {"an emoji shifts nothing after it", u"\U0001F600bc", u"\U0001F601bc", "RGG", 2, 1},
        {"a lone surrogate is one letter",
         u"\xD800"
         u"b",
         u"ab", "RG", 1, 1},
        {"long answer, short translation", kTwentyFive, u"abc", "GGG" + std::string(17, 'B'), 3, 0},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LetterVerdict verdict = CompareLetters(c.answer, c.translation);
        EXPECT_EQ(ColourRow(verdict), Padded(c.colours));
        EXPECT_EQ(verdict.correct, c.correct);
        EXPECT_EQ(verdict.incorrect, c.incorrect);
    }
}

TEST(CompareLettersTest, CellsHoldTheLettersInTheStore) {
    EXPECT_EQ(TypedRow(CompareLetters(u"haus", u"Haus")), "h|a|u|s|" + std::string(16, '|'));
    EXPECT_EQ(TypedRow(CompareLetters(u"Hau", u"Haus")), "H|a|u||" + std::string(16, '|'));
    EXPECT_EQ(TypedRow(CompareLetters(u"Hausen", u"Haus")), "H|a|u|s|e|n|" + std::string(14, '|'));
    EXPECT_EQ(TypedRow(CompareLetters(u"кот", u"кит")), "к|о|т|" + std::string(17, '|'));
    EXPECT_EQ(TypedRow(CompareLetters(u"\U0001F600", u"x")), "\U0001F600|" + std::string(19, '|'));
    EXPECT_EQ(TypedRow(CompareLetters(u"\xDC00", u"x")), "?|" + std::string(19, '|'));

    const LetterVerdict verdict = CompareLetters(u"Hau", u"Hausen");
    EXPECT_EQ(verdict.cells[3].expected, "s");
    EXPECT_EQ(verdict.cells[5].expected, "n");
    EXPECT_EQ(verdict.cells[6].expected, "");
    EXPECT_EQ(CompareLetters(u"x", u"ю").cells[0].expected, ToStore(u"ю"));
}

}  // namespace
}  // namespace qrv
