#include "training/answer_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

namespace qrv {
namespace {

// Rules by letters: c case, a accents, b blanks, v alternatives ("" is every rule off).
AnswerRules Rules(std::string_view on) {
    return {on.find('c') != on.npos, on.find('a') != on.npos, on.find('b') != on.npos, on.find('v') != on.npos};
}

// One character per cell: G green, R red, B blue, '.' none.
std::string ColourRow(const LetterVerdict& verdict) {
    std::string row;
    for (const LetterCell& cell : verdict.cells) row += ".GRB"[static_cast<int>(cell.colour)];
    return row.substr(0, row.find_last_not_of('.') + 1);
}

std::string TypedRow(const LetterVerdict& verdict) {
    std::string row;
    for (const LetterCell& cell : verdict.cells) row += cell.typed + "|";
    return row.substr(0, row.find_last_not_of('|') + 1);
}

const std::u16string kTwentyFive = u"abcdefghijklmnopqrstuvwxy";

// Every rule off is today's check: code-unit equality, and for a wrong answer CompareLetters, cell for cell.
TEST(AnswerRulesTest, EveryRuleOffIsTheExactCheck) {
    const std::pair<std::u16string, std::u16string> pairs[] = {
        {u"Haus", u"Haus"},
        {u"haus", u"Haus"},
        {u"ete", u"été"},
        {u"еж", u"ёж"},
        {u"STRASSE", u"straße"},
        {u"ΟΔΟΣ", u"οδός"},
        {u" дом", u"дом"},
        {u"дом ", u"дом"},
        {u"здание", u"дом; здание"},
        {u"дом; здание", u"дом; здание"},
        {u"e\u0301te", u"été"},
        {u"Hausen", u"Haus"},
        {u"", u"Haus"},
        {kTwentyFive + u" ", kTwentyFive},
        {u"a\U0001F600", u"a\U0001F601"},
        {u"\xD800", u"?"},  // a lone surrogate is "?" in the cells, never in the verdict
        {u"\xD800", u"\xDC00"},
    };
    for (const auto& [answer, translation] : pairs) {
        SCOPED_TRACE(ToStore(answer) + " / " + ToStore(translation));
        const AnswerJudgement judgement = JudgeAnswer({}, answer, translation);
        ASSERT_EQ(judgement.verdict, answer == translation ? AnswerVerdict::Exact : AnswerVerdict::Wrong);
        if (answer == translation) continue;
        const LetterVerdict today = CompareLetters(answer, translation);
        const LetterVerdict& ruled = judgement.letters;
        EXPECT_EQ(ruled.correct, today.correct);
        EXPECT_EQ(ruled.incorrect, today.incorrect);
        for (size_t i = 0; i < today.cells.size(); ++i) {
            EXPECT_EQ(ruled.cells[i].typed, today.cells[i].typed) << i;
            EXPECT_EQ(ruled.cells[i].expected, today.cells[i].expected) << i;
            EXPECT_EQ(ruled.cells[i].colour, today.cells[i].colour) << i;
        }
    }
}

struct VerdictCase {
    const char* rules;
    std::u16string answer, translation;
    AnswerVerdict verdict;
    std::u16string form;  // what was accepted; empty when wrong
};

TEST(AnswerRulesTest, VerdictUnderEachRuleAloneAndTogether) {
    using enum AnswerVerdict;
    const VerdictCase cases[] = {
        // Letter case, with full folding
        {"c", u"haus", u"Haus", ByRules, u"Haus"},
        {"", u"haus", u"Haus", Wrong, u""},
        {"abv", u"haus", u"Haus", Wrong, u""},
        {"c", u"STRASSE", u"straße", ByRules, u"straße"},
        {"c", u"Straße", u"STRASSE", ByRules, u"STRASSE"},
        {"c", u"STRASE", u"straße", Wrong, u""},
        {"c", u"ДОМ", u"дом", ByRules, u"дом"},
        {"c", u"ΟΔΟΣ", u"οδος", ByRules, u"οδος"},  // capital, small and final sigma fold alike
        {"c", u"ΟΔΟΣ", u"οδός", Wrong, u""},
        {"c", u"ete", u"été", Wrong, u""},
        {"c", u"ABCDEFGHIJKLMNOPQRSTUVWXY", kTwentyFive, ByRules, kTwentyFive},  // beyond the cells too
        {"c", u"ABCDEFGHIJKLMNOPQRSTUVWXZ", kTwentyFive, Wrong, u""},
        // Accents: canonical decomposition, marks dropped
        {"a", u"ete", u"été", ByRules, u"été"},
        {"a", u"e\u0301te\u0301", u"été", ByRules, u"été"},  // typed with combining marks
        {"a", u"еж", u"ёж", ByRules, u"ёж"},
        {"a", u"здание", u"зда\u0301ние", ByRules, u"зда\u0301ние"},  // a stress mark
        {"a", u"οδος", u"οδός", ByRules, u"οδός"},
        {"a", u"Ete", u"été", Wrong, u""},
        {"a", u"strasse", u"straße", Wrong, u""},
        {"a", u"ø", u"o", Wrong, u""},  // no canonical decomposition: a letter of its own
        // Both
        {"ca", u"ETE", u"été", ByRules, u"été"},
        {"ca", u"ΟΔΟΣ", u"οδός", ByRules, u"οδός"},
        {"ca", u"ЕЖ", u"ёж", ByRules, u"ёж"},
        // Extra blanks: either end dropped, runs inside one blank, any kind of blank
        {"b", u" дом", u"дом", ByRules, u"дом"},
        {"b", u"дом\t ", u"дом", ByRules, u"дом"},
        {"b", u"сельское   хозяйство", u"сельское хозяйство", ByRules, u"сельское хозяйство"},
        {"b", u"сельское\u00A0хозяйство", u"сельское хозяйство", ByRules, u"сельское хозяйство"},
        {"b", u"сельскоехозяйство", u"сельское хозяйство", Wrong, u""},
        {"b", u"дом", u" дом  ", ByRules, u" дом  "},
        {"b", u"   ", u"дом", Wrong, u""},
        {"", u" дом", u"дом", Wrong, u""},
        {"ca", u" дом", u"дом", Wrong, u""},
        // Alternatives: each part, trimmed, and the whole
        {"v", u"здание", u"дом; здание", ByRules, u"здание"},
        {"v", u"дом", u"дом; здание", ByRules, u"дом"},
        {"v", u"дом; здание", u"дом; здание", Exact, u"дом; здание"},
        {"v", u"дом;здание", u"дом; здание", Wrong, u""},
        {"v", u"Здание", u"дом; здание", Wrong, u""},
        {"v", u" здание", u"дом; здание", Wrong, u""},  // the answer is not trimmed without the blanks rule
        {"v", u"дом", u"дом;", ByRules, u"дом"},
        {"v", u"a", u"a;;b", ByRules, u"a"},
        {"v", u";", u"a; ;b", Wrong, u""},
        {"", u"здание", u"дом; здание", Wrong, u""},
        {"cv", u"Здание", u"дом; здание", ByRules, u"здание"},
        {"bv", u" здание ", u"дом; здание", ByRules, u"здание"},
        {"bv", u"здание", u"дом;   здание  ", ByRules, u"здание"},
        // Every rule
        {"cabv", u"  ЗДАНИЕ ", u"дом; зда\u0301ние", ByRules, u"зда\u0301ние"},
        {"cabv", u"Haus", u"Haus", Exact, u"Haus"},
        {"cabv", u"STRASSE  ", u"Haus; Straße", ByRules, u"Straße"},
        {"cabv", u"Hau", u"Haus; Straße", Wrong, u""},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(std::string("rules \"") + c.rules + "\": " + ToStore(c.answer) + " / " + ToStore(c.translation));
        const AnswerJudgement judgement = JudgeAnswer(Rules(c.rules), c.answer, c.translation);
        EXPECT_EQ(judgement.verdict, c.verdict);
        EXPECT_EQ(judgement.form, c.form);
    }
}

struct CellsCase {
    const char* rules;
    std::u16string answer, translation;
    std::string colours;  // G green, R red, B blue
    std::string typed;    // the cells' letters joined by "|"
    int correct, incorrect;
};

TEST(AnswerRulesTest, CellsOfAWrongAnswerFollowTheRules) {
    const CellsCase cases[] = {
        {"c", u"hAUx", u"Haus", "GGGR", "h|A|U|x", 3, 1},
        {"", u"hAUx", u"Haus", "RRRR", "h|A|U|x", 0, 4},
        // "ß" folds to two letters but stays one cell, compared as a whole
        {"c", u"STRASE", u"straße", "GGGGRG", "S|T|R|A|S|E", 5, 1},
        {"c", u"STRAßX", u"straße", "GGGGGR", "S|T|R|A|ß|X", 5, 1},
        {"a", u"eta", u"été", "GGR", "e|t|a", 2, 1},
        {"a", u"ежи", u"ёжик", "GGGR", "е|ж|и", 3, 1},
        {"ca", u"ΟΔΟΙ", u"οδός", "GGGR", "Ο|Δ|Ο|Ι", 3, 1},
        // A mark joins its letter: after a stress mark the letters keep their places, typed or written
        {"a", u"здани", u"зда\u0301ние", "GGGGGR", "з|д|а|н|и", 5, 1},
        {"", u"здани", u"зда\u0301ние", "GGGRRRR", "з|д|а|н|и", 3, 4},
        {"a", u"е\u0308жx", u"ёжик", "GGRR", "е\u0308|ж|x", 2, 2},
        {"a", u"abcdefghijklmnopqrstZ", u"abcdefghijklmnopqrst\u0301uvw", std::string(20, 'G'),
         "a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t", 20, 0},
        // Blanks: the normalised texts, and the normalised typed letters shown
        {"b", u" дон", u"дом", "GGR", "д|о|н", 2, 1},
        {"", u" дон", u"дом", "RRRB", " |д|о|н", 0, 3},
        {"b", u"дом \t x", u"дом", "GGGBB", "д|о|м| |x", 3, 0},
        // Alternatives: the part with the most right letters, then the fewest wrong ones
        {"v", u"здани", u"дом; здание", "GGGGGR", "з|д|а|н|и", 5, 1},
        {"v", u"дон", u"дом; здание", "GGR", "д|о|н", 2, 1},
        {"", u"здани", u"дом; здание", "RRRRRRRRRRR", "з|д|а|н|и", 0, 11},
        {"v", u"xyz", u"abc; de", "RRB", "x|y|z", 0, 2},
        {"v", u"дом; здани", u"дом; здание", "GGGGGGGGGGR", "д|о|м|;| |з|д|а|н|и", 10, 1},
        // Every rule
        {"cabv", u"  ЗДАНИ ", u"дом; зда\u0301ние", "GGGGGR", "З|Д|А|Н|И", 5, 1},
    };
    for (const CellsCase& c : cases) {
        SCOPED_TRACE(std::string("rules \"") + c.rules + "\": " + ToStore(c.answer) + " / " + ToStore(c.translation));
        const AnswerJudgement judgement = JudgeAnswer(Rules(c.rules), c.answer, c.translation);
        ASSERT_EQ(judgement.verdict, AnswerVerdict::Wrong);
        const LetterVerdict& verdict = judgement.letters;
        EXPECT_EQ(ColourRow(verdict), c.colours);
        EXPECT_EQ(TypedRow(verdict), c.typed);
        EXPECT_EQ(verdict.correct, c.correct);
        EXPECT_EQ(verdict.incorrect, c.incorrect);
    }
}

// The cells keep the letters as the translation writes them, of the part they were compared with.
TEST(AnswerRulesTest, CellsKeepTheExpectedLettersAsWritten) {
    const LetterVerdict verdict = JudgeAnswer(Rules("cav"), u"ЗДАНИ", u"дом; Зда\u0301ние").letters;
    EXPECT_EQ(verdict.cells[0].expected, "З");
    EXPECT_EQ(verdict.cells[2].expected, ToStore(u"а\u0301"));
    EXPECT_EQ(verdict.cells[5].expected, "е");
    EXPECT_EQ(verdict.cells[6].expected, "");
}

}  // namespace
}  // namespace qrv
