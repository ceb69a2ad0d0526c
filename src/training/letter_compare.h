#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qrv {

enum class LetterColour { None, Green, Red, Blue };

// One letter cell: the typed and the expected letter in the 8-bit store, and the cell's font colour.
struct LetterCell {
    std::string typed;
    std::string expected;
    LetterColour colour = LetterColour::None;
};

struct LetterVerdict {
    std::array<LetterCell, 20> cells;
    int correct = 0;
    int incorrect = 0;
};

// The letters of a text: a surrogate pair (an emoji, a rare script) is one letter, a lone surrogate too.
std::vector<std::u16string_view> SplitLetters(std::u16string_view text);
int LetterCount(std::u16string_view text);

// Position-by-position comparison over the first 20 letters of answer and translation, each letter
// converted to the 8-bit store (a lone surrogate is "?"). Equal bytes: green, counted correct; a differing
// or missing typed letter: red, counted incorrect; a typed letter beyond the translation: blue, not
// counted; both missing: None.
LetterVerdict CompareLetters(std::u16string_view answer, std::u16string_view translation);

}  // namespace qrv
