#include "training/spoken_verdict.h"

#include <vector>

#include "platform/text.h"

namespace qrv {

namespace {

// Every "%s" of a text in turn replaced by the next value; a text with fewer keeps the rest unsaid.
std::u16string Filled(std::u16string_view format, std::initializer_list<std::u16string_view> values) {
    std::u16string result;
    auto value = values.begin();
    for (size_t place; value != values.end() && (place = format.find(u"%s")) != format.npos; ++value) {
        result.append(format.substr(0, place)).append(*value);
        format.remove_prefix(place + 2);
    }
    return result.append(format);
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

LetterCellNamer::LetterCellNamer(const SpokenLetterTexts& texts)
    : right_(Split(texts.rightCell)),
      wrong_(Split(texts.wrongCell)),
      extra_(Split(texts.extraCell)),
      missing_(Split(texts.missingCell)) {}

LetterCellNamer::Parts LetterCellNamer::Split(const std::u16string& text) {
    Parts parts;
    const std::u16string_view whole = text;
    const size_t positionPlace = whole.find(u"%s");
    const size_t letterPlace = positionPlace == whole.npos ? whole.npos : whole.find(u"%s", positionPlace + 2);
    parts.takesLetter = letterPlace != whole.npos;
    const std::u16string_view head = parts.takesLetter ? whole.substr(0, letterPlace) : whole;
    if (parts.takesLetter) parts.afterLetter = whole.substr(letterPlace + 2);
    for (size_t i = 0; i < parts.beforeLetter.size(); ++i)
        parts.beforeLetter[i] = Filled(head, {IntToText(static_cast<int>(i) + 1)});
    return parts;
}

void LetterCellNamer::Name(std::u16string& name, int position, LetterColour verdict, std::u16string_view letter) const {
    const Parts* parts = nullptr;
    switch (verdict) {
        case LetterColour::None: name.clear(); return;
        case LetterColour::Green: parts = &right_; break;
        case LetterColour::Red: parts = letter.empty() ? &missing_ : &wrong_; break;
        case LetterColour::Blue: parts = &extra_; break;
    }
    if (position < 1 || position > static_cast<int>(parts->beforeLetter.size())) {
        name.clear();
        return;
    }
    name.assign(parts->beforeLetter[position - 1]);
    if (parts->takesLetter) name.append(letter).append(parts->afterLetter);
}

}  // namespace qrv
