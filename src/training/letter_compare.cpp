#include "training/letter_compare.h"

#include "platform/text.h"

namespace qrv {
namespace {

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::string StoreLetterAt(const std::vector<std::u16string_view>& letters, size_t index) {
    return index < letters.size() ? ToStore(letters[index]) : std::string();
}

}  // namespace

std::vector<std::u16string_view> SplitLetters(std::u16string_view text) {
    std::vector<std::u16string_view> letters;
    for (size_t i = 0; i < text.size();) {
        const bool pair = IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
        const size_t length = pair ? 2 : 1;
        letters.push_back(text.substr(i, length));
        i += length;
    }
    return letters;
}

int LetterCount(std::u16string_view text) {
    return static_cast<int>(SplitLetters(text).size());
}

LetterVerdict CompareLetters(std::u16string_view answer, std::u16string_view translation) {
    const auto typed = SplitLetters(answer);
    const auto expected = SplitLetters(translation);
    LetterVerdict verdict;
    for (size_t i = 0; i < verdict.cells.size(); ++i) {
        LetterCell& cell = verdict.cells[i];
        cell.typed = StoreLetterAt(typed, i);
        cell.expected = StoreLetterAt(expected, i);
        if (i < expected.size()) {
            const bool same = cell.typed == cell.expected;
            cell.colour = same ? LetterColour::Green : LetterColour::Red;
            ++(same ? verdict.correct : verdict.incorrect);
        } else if (i < typed.size()) {
            cell.colour = LetterColour::Blue;
        }
    }
    return verdict;
}

}  // namespace qrv
