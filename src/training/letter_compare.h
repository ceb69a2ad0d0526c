#pragma once

#include <array>
#include <string>
#include <string_view>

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

// Position-by-position comparison over the first 20 UTF-16 code units of answer and translation. Each code
// unit is converted on its own to the 8-bit store (so a lone surrogate is "?", and the two halves of
// different emoji compare equal). Equal bytes: green, counted correct; a differing or missing typed letter:
// red, counted incorrect; a typed letter beyond the translation: blue, not counted; both missing: None.
LetterVerdict CompareLetters(std::u16string_view answer, std::u16string_view translation);

}  // namespace qrv
