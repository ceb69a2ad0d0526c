#include "training/letter_compare.h"

#include "platform/text.h"

namespace qrv {
namespace {

std::string StoreLetterAt(std::u16string_view text, size_t index) {
  return index < text.size() ? ToStore(text.substr(index, 1)) : std::string();
}

}  // namespace

LetterVerdict CompareLetters(std::u16string_view answer, std::u16string_view translation) {
  LetterVerdict verdict;
  for (size_t i = 0; i < verdict.cells.size(); ++i) {
    LetterCell& cell = verdict.cells[i];
    cell.typed = StoreLetterAt(answer, i);
    cell.expected = StoreLetterAt(translation, i);
    if (i < translation.size()) {
      const bool same = cell.typed == cell.expected;
      cell.colour = same ? LetterColour::Green : LetterColour::Red;
      ++(same ? verdict.correct : verdict.incorrect);
    } else if (i < answer.size()) {
      cell.colour = LetterColour::Blue;
    }
  }
  return verdict;
}

}  // namespace qrv
