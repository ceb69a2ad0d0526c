#include "training/spoken_verdict.h"

#include <vector>

#include "platform/text.h"

namespace qrv {

namespace {

// Every "%s" of a text in turn replaced by the next value; a text with fewer keeps the rest unsaid.
std::u16string Filled(const std::u16string& format, std::initializer_list<std::u16string> values) {
    std::u16string result;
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

std::u16string LetterCellName(int position, const LetterCell& cell, const SpokenLetterTexts& texts) {
    const std::u16string letter = FromStore(cell.typed);
    switch (cell.colour) {
        case LetterColour::Green: return Filled(texts.rightCell, {IntToText(position), letter});
        case LetterColour::Red:
            if (letter.empty()) return Filled(texts.missingCell, {IntToText(position)});
            return Filled(texts.wrongCell, {IntToText(position), letter});
        case LetterColour::Blue: return Filled(texts.extraCell, {IntToText(position), letter});
        case LetterColour::None: break;
    }
    return {};
}

}  // namespace qrv
