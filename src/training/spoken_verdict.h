#pragma once
#include <array>
#include <string>
#include <string_view>
#include <tuple>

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

// Letter cells' names: a position (from 1), the letter and its verdict, as the texts say them; empty for a cell
// that shows nothing. The texts are split once per language, so naming twenty cells at every check only
// joins a prefix, the letter and a suffix.
class LetterCellNamer {
public:
    LetterCellNamer() = default;
    explicit LetterCellNamer(const SpokenLetterTexts& texts);
    // Written over `name`, whose storage is reused.
    void Name(std::u16string& name, int position, LetterColour verdict, std::u16string_view letter) const;

private:
    // A text up to its letter with the position in place, for each position; the letter, if the text has a
    // place for it, and the rest of the text.
    struct Parts {
        std::array<std::u16string, std::tuple_size_v<decltype(LetterVerdict::cells)>> beforeLetter;
        bool takesLetter = false;
        std::u16string afterLetter;
    };
    static Parts Split(const std::u16string& text);

    Parts right_, wrong_, extra_, missing_;
};

}  // namespace qrv
