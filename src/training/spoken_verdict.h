#pragma once
#include <string>

#include "training/letter_compare.h"

namespace qrv {

// The language texts a screen reader is given for a wrong answer's letters ("%s" in each).
struct SpokenLetterTexts {
    std::u16string wrongLetter, wrongLetters;  // "letter %s is wrong", "letters %s are wrong"
    std::u16string extraLetter, extraLetters;  // "letter %s is extra", "letters %s are extra"
    std::u16string andWord;                    // joins the last two positions
    // A cell: "%s" its position and then its letter; a missing letter has the position only.
    std::u16string rightCell, wrongCell, extraCell, missingCell;
};

// Which letters of an answer were wrong and which extra, as a sentence: "letters 3 and 5 are wrong,
// letter 7 is extra". Empty when every letter was right.
std::u16string WrongLettersText(const LetterVerdict& verdict, const SpokenLetterTexts& texts);

// A letter cell's name, its position (from 1), letter and verdict; empty for a cell that shows nothing.
std::u16string LetterCellName(int position, LetterColour verdict, std::u16string_view letter,
                              const SpokenLetterTexts& texts);

}  // namespace qrv
