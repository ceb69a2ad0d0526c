#include "training/spoken_verdict.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace qrv {
namespace {

const SpokenLetterTexts kEnglish{
    u"letter %s is wrong",   u"letters %s are wrong", u"letter %s is extra",   u"letters %s are extra", u"and",
    u"Letter %s: %s, right", u"Letter %s: %s, wrong", u"Letter %s: %s, extra", u"Letter %s: missing"};

TEST(WrongLettersTextTest, NamesTheWrongAndExtraPositions) {
    struct Case {
        const char* name;
        std::u16string answer, translation, spoken;
    };
    const Case cases[] = {
        {"all right", u"Haus", u"Haus", u""},
        {"one wrong", u"haus", u"Haus", u"letter 1 is wrong"},
        {"two wrong", u"Hbuz", u"Haus", u"letters 2 and 4 are wrong"},
        {"three wrong", u"xaxsx", u"hauss", u"letters 1, 3 and 5 are wrong"},
        {"missing letters count as wrong", u"Ha", u"Haus", u"letters 3 and 4 are wrong"},
        {"extra only", u"Hausen", u"Haus", u"letters 5 and 6 are extra"},
        {"wrong and extra", u"Hbuss", u"Haus", u"letter 2 is wrong, letter 5 is extra"},
        {"cyrillic", u"кот", u"кит", u"letter 2 is wrong"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToStore(WrongLettersText(CompareLetters(c.answer, c.translation), kEnglish)), ToStore(c.spoken))
            << c.name;
}

TEST(WrongLettersTextTest, SpeaksThePacksLanguage) {
    const SpokenLetterTexts russian{
        u"буква %s неверна", u"буквы %s неверны", u"буква %s лишняя", u"буквы %s лишние", u"и", {}, {}, {}, {}};
    EXPECT_EQ(ToStore(WrongLettersText(CompareLetters(u"кошка", u"кашта"), russian)), ToStore(u"буквы 2 и 4 неверны"));
}

TEST(LetterCellNameTest, SaysPositionLetterAndVerdict) {
    const LetterVerdict verdict = CompareLetters(u"Hbu", u"Haus");
    const LetterVerdict longer = CompareLetters(u"Hausx", u"Haus");
    struct Case {
        int position;
        LetterCell cell;
        std::u16string name;
    };
    const Case cases[] = {
        {1, verdict.cells[0], u"Letter 1: H, right"},
        {2, verdict.cells[1], u"Letter 2: b, wrong"},
        {4, verdict.cells[3], u"Letter 4: missing"},
        {5, longer.cells[4], u"Letter 5: x, extra"},
        {6, longer.cells[5], u""},
        {12, LetterCell{"x", "y", LetterColour::Red}, u"Letter 12: x, wrong"},
        {20, LetterCell{"z", "", LetterColour::Blue}, u"Letter 20: z, extra"},
    };
    // One name written over in turn, as a check names its cells: nothing of a longer name stays behind.
    const LetterCellNamer namer(kEnglish);
    std::u16string name = u"Letter 19: something long, wrong";
    for (const Case& c : cases) {
        namer.Name(name, c.position, c.cell.colour, FromStore(c.cell.typed));
        EXPECT_EQ(ToStore(name), ToStore(c.name)) << c.position;
    }
}

TEST(LetterCellNameTest, AFormatWithoutPlacesKeepsItsText) {
    SpokenLetterTexts plain = kEnglish;
    plain.rightCell = u"right";
    plain.wrongCell = u"%s is wrong";
    const LetterCellNamer namer(plain);
    std::u16string name;
    namer.Name(name, 1, LetterColour::Green, u"a");
    EXPECT_EQ(ToStore(name), "right");
    namer.Name(name, 3, LetterColour::Red, u"a");
    EXPECT_EQ(ToStore(name), "3 is wrong");
}

}  // namespace
}  // namespace qrv
