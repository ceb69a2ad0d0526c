#include "training/spoken_verdict.h"

#include <vector>

#include "platform/text.h"

namespace qrv {

namespace {

// Every "%s" of a text in turn replaced by the next value; a text with fewer keeps the rest unsaid.
std::u16string Filled(const std::u16string& format, std::initializer_list<std::u16string_view> values) {
    std::u16string result;
    size_t length = format.size();
    for (std::u16string_view value : values) length += value.size();
    result.reserve(length);
    auto value = values.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u's' && value != values.end()) {
            result += *value++;
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}

// "3", "3 and 5", "3, 5 and 7".
std::u16string Positions(const std::vector<int>& positions, const std::u16string& andWord) {
    std::u16string list;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (i > 0) list += i + 1 == positions.size() ? u" " + andWord + u" " : u", ";
        list += IntToText(positions[i]);
    }
    return list;
}

std::u16string Clause(const std::vector<int>& positions, const std::u16string& one, const std::u16string& several,
                      const std::u16string& andWord) {
    if (positions.empty()) return {};
    return Filled(positions.size() == 1 ? one : several, {Positions(positions, andWord)});
}

}  // namespace

std::u16string WrongLettersText(const LetterVerdict& verdict, const SpokenLetterTexts& texts) {
    std::vector<int> wrong, extra;
    for (size_t i = 0; i < verdict.cells.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        if (verdict.cells[i].colour == LetterColour::Red) wrong.push_back(position);
        if (verdict.cells[i].colour == LetterColour::Blue) extra.push_back(position);
    }
    std::u16string text = Clause(wrong, texts.wrongLetter, texts.wrongLetters, texts.andWord);
    const std::u16string extraClause = Clause(extra, texts.extraLetter, texts.extraLetters, texts.andWord);
    if (!text.empty() && !extraClause.empty()) text += u", ";
    return text + extraClause;
}

std::u16string LetterCellName(int position, LetterColour verdict, std::u16string_view letter,
                              const SpokenLetterTexts& texts) {
    if (verdict == LetterColour::None) return {};
    // Twenty cells at most: the position is one or two digits.
    const char16_t digits[] = {static_cast<char16_t>(position >= 10 ? u'0' + position / 10 : u'0' + position % 10),
                               static_cast<char16_t>(u'0' + position % 10)};
    const std::u16string_view number(digits, position >= 10 ? 2 : 1);
    switch (verdict) {
        case LetterColour::Green: return Filled(texts.rightCell, {number, letter});
        case LetterColour::Red:
            if (letter.empty()) return Filled(texts.missingCell, {number});
            return Filled(texts.wrongCell, {number, letter});
        default: return Filled(texts.extraCell, {number, letter});
    }
}

}  // namespace qrv
