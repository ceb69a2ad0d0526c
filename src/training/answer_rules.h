#pragma once

#include <string_view>

#include "training/letter_compare.h"

namespace qrv {

// The answer rules of the Settings page; all off is the exact check.
struct AnswerRules {
    bool ignoreCase = false;         // full Unicode case folding: "STRASSE" = "straße", "ΟΔΟΣ" = "οδος"
    bool ignoreAccents = false;      // canonical decomposition, marks dropped: "ete" = "été", "еж" = "ёж"
    bool ignoreExtraBlanks = false;  // blanks at either end dropped, each run of blanks inside one space;
                                     // blanks are tabs and the Unicode space separators (no-break space, ...)
    bool alternatives = false;       // each ";"-separated part of a translation, trimmed, is accepted too

    bool AnyOn() const { return ignoreCase || ignoreAccents || ignoreExtraBlanks || alternatives; }
};

enum class AnswerVerdict { Wrong, Exact, ByRules };

struct AnswerJudgement {
    AnswerVerdict verdict = AnswerVerdict::Wrong;
    std::u16string_view form;  // what was accepted, as the translation writes it: the whole or one part
    LetterVerdict letters;     // the letter cells of a wrong answer
};

// Right when the answer equals the translation code unit by code unit (Exact), or, under the rules, the
// translation or one of its alternatives (ByRules); with every rule off only Exact can be right.
//
// The letter cells of a wrong answer compare position by position as CompareLetters does, which is
// exactly what every rule off gives. Letter i of the answer is compared with letter i of the translation,
// each folded on its own, so a cell is still one letter as typed where folding changes a length: "ß"
// folds to "ss" yet stays one letter, which a typed "s" does not match. With accents ignored, a
// combining mark joins the letter before it ("а" + stress mark is one letter), so a mark written into
// the translation takes no position of its own. With extra blanks ignored both texts are compared in
// their normalised form, and the cells show the normalised typed letters. With alternatives, the cells
// are those against the whole translation or the part that gives the most right letters (then the
// fewest wrong ones; the first of equals).
AnswerJudgement JudgeAnswer(const AnswerRules& rules, std::u16string_view answer, std::u16string_view translation);

}  // namespace qrv
