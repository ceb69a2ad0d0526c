#include "training/answer_rules.h"

#include <utf8proc.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/text.h"

namespace qrv {
namespace {

constexpr size_t kCells = std::tuple_size_v<decltype(LetterVerdict::cells)>;
constexpr utf8proc_ssize_t kMaxFoldedLength = 32;  // Unicode folds a character into a handful at most

bool IsSurrogate(char32_t point) {
    return point >= 0xD800 && point <= 0xDFFF;
}

utf8proc_category_t CategoryOf(char32_t point) {
    return IsSurrogate(point) ? UTF8PROC_CATEGORY_CS : utf8proc_category(static_cast<utf8proc_int32_t>(point));
}

bool IsBlank(char16_t unit) {
    return unit == u'\t' || CategoryOf(unit) == UTF8PROC_CATEGORY_ZS;
}

bool IsMark(char32_t point) {
    const utf8proc_category_t category = CategoryOf(point);
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC || category == UTF8PROC_CATEGORY_ME;
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The length in code units of the character at the start of a text; a lone surrogate is one.
size_t CharacterLength(std::u16string_view text) {
    return text.size() >= 2 && IsHighSurrogate(text[0]) && IsLowSurrogate(text[1]) ? 2 : 1;
}

// The code point at the start of a text; a lone surrogate stands for itself.
char32_t FirstCodePoint(std::u16string_view text) {
    if (CharacterLength(text) == 2)
        return 0x10000 + ((char32_t(text[0]) - 0xD800) << 10) + (char32_t(text[1]) - 0xDC00);
    return text[0];
}

void AppendCodePoint(char32_t point, std::u16string& out) {
    if (point < 0x10000) {
        out += static_cast<char16_t>(point);
        return;
    }
    point -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (point >> 10));
    out += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
}

utf8proc_option_t FoldOptions(const AnswerRules& rules) {
    int options = 0;
    if (rules.ignoreCase) options |= UTF8PROC_CASEFOLD;
    if (rules.ignoreAccents) options |= UTF8PROC_DECOMPOSE | UTF8PROC_STRIPMARK;
    return static_cast<utf8proc_option_t>(options);
}

// A character (one code point) as the rules compare it. A lone surrogate is "?", as the letter cells have always stored
// it.
void AppendFoldedCharacter(std::u16string_view character, utf8proc_option_t options, std::u16string& out) {
    const char32_t point = FirstCodePoint(character);
    if (IsSurrogate(point)) {
        out += u'?';
        return;
    }
    utf8proc_int32_t folded[kMaxFoldedLength];
    int boundClass = UTF8PROC_BOUNDCLASS_START;
    const utf8proc_ssize_t length = options == 0 ? -1
                                                 : utf8proc_decompose_char(static_cast<utf8proc_int32_t>(point), folded,
                                                                           kMaxFoldedLength, options, &boundClass);
    if (length < 0 || length > kMaxFoldedLength) {
        out.append(character);
        return;
    }
    for (utf8proc_ssize_t i = 0; i < length; ++i) AppendCodePoint(static_cast<char32_t>(folded[i]), out);
}

void AppendFolded(std::u16string_view text, utf8proc_option_t options, std::u16string& out) {
    while (!text.empty()) {
        const size_t length = CharacterLength(text);
        AppendFoldedCharacter(text.substr(0, length), options, out);
        text.remove_prefix(length);
    }
}

// With accents ignored, a combining mark belongs to the letter before it: a stress mark written over a
// Russian vowel ("зда́ние") takes no cell of its own, and the letters after it keep their places.
std::vector<std::u16string_view> LettersOf(std::u16string_view text, bool marksJoinTheirLetter) {
    std::vector<std::u16string_view> letters = SplitLetters(text);
    if (!marksJoinTheirLetter) return letters;
    std::vector<std::u16string_view> joined;
    joined.reserve(letters.size());
    for (std::u16string_view letter : letters) {
        if (!joined.empty() && IsMark(FirstCodePoint(letter)))
            joined.back() = std::u16string_view(joined.back().data(), joined.back().size() + letter.size());
        else
            joined.push_back(letter);
    }
    return joined;
}

std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::u16string WithoutExtraBlanks(std::u16string_view text) {
    std::u16string normalised;
    normalised.reserve(text.size());
    bool blankBefore = false;
    for (char16_t unit : Trimmed(text)) {
        if (IsBlank(unit)) {
            blankBefore = true;
            continue;
        }
        if (blankBefore) normalised += u' ';
        blankBefore = false;
        normalised += unit;
    }
    return normalised;
}

// The forms an answer may take: the whole translation, then, with alternatives, each non-empty part.
std::vector<std::u16string_view> AcceptedForms(const AnswerRules& rules, std::u16string_view translation) {
    std::vector<std::u16string_view> forms{translation};
    if (!rules.alternatives || translation.find(u';') == std::u16string_view::npos) return forms;
    for (size_t start = 0; start <= translation.size();) {
        const size_t end = std::min(translation.find(u';', start), translation.size());
        const std::u16string_view part = Trimmed(translation.substr(start, end - start));
        if (!part.empty()) forms.push_back(part);
        start = end + 1;
    }
    return forms;
}

std::u16string Normalised(const AnswerRules& rules, std::u16string_view text) {
    return rules.ignoreExtraBlanks ? WithoutExtraBlanks(text) : std::u16string(text);
}

std::u16string ComparedForm(const AnswerRules& rules, std::u16string_view text) {
    const std::u16string normalised = Normalised(rules, text);
    const utf8proc_option_t options = FoldOptions(rules);
    if (options == 0) return normalised;
    std::u16string folded;
    folded.reserve(normalised.size());
    AppendFolded(normalised, options, folded);
    return folded;
}

// A text as the letter cells see it: its letters, and the folded form of the first twenty.
class RuledText {
public:
    RuledText(const AnswerRules& rules, std::u16string_view original)
        : text_(Normalised(rules, original)), letters_(LettersOf(text_, rules.ignoreAccents)) {
        const utf8proc_option_t options = FoldOptions(rules);
        folded_.resize(std::min(letters_.size(), kCells));
        for (size_t i = 0; i < folded_.size(); ++i) AppendFolded(letters_[i], options, folded_[i]);
    }
    RuledText(const RuledText&) = delete;  // the letters point into the text
    RuledText& operator=(const RuledText&) = delete;

    size_t Letters() const { return letters_.size(); }
    std::string StoreLetterAt(size_t i) const { return i < letters_.size() ? ToStore(letters_[i]) : std::string(); }
    // Whether the typed text has a letter at i and it is this text's letter there.
    bool RightAt(const RuledText& typed, size_t i) const {
        return i < typed.folded_.size() && i < folded_.size() && typed.folded_[i] == folded_[i];
    }

private:
    std::u16string text_;
    std::vector<std::u16string_view> letters_;
    std::vector<std::u16string> folded_;
};

struct LetterScore {
    int correct = 0, incorrect = 0;
    bool BetterThan(const LetterScore& other) const {
        return correct != other.correct ? correct > other.correct : incorrect < other.incorrect;
    }
};

LetterScore Score(const RuledText& typed, const RuledText& expected) {
    LetterScore score;
    for (size_t i = 0; i < kCells && i < expected.Letters(); ++i)
        ++(expected.RightAt(typed, i) ? score.correct : score.incorrect);
    return score;
}

LetterVerdict Cells(const RuledText& typed, const RuledText& expected) {
    LetterVerdict verdict;
    for (size_t i = 0; i < kCells; ++i) {
        LetterCell& cell = verdict.cells[i];
        cell.typed = typed.StoreLetterAt(i);
        cell.expected = expected.StoreLetterAt(i);
        if (i < expected.Letters()) {
            const bool right = expected.RightAt(typed, i);
            cell.colour = right ? LetterColour::Green : LetterColour::Red;
            ++(right ? verdict.correct : verdict.incorrect);
        } else if (i < typed.Letters()) {
            cell.colour = LetterColour::Blue;
        }
    }
    return verdict;
}

}  // namespace

AnswerMatch MatchAnswer(const AnswerRules& rules, std::u16string_view answer, std::u16string_view translation) {
    if (answer == translation) return {AnswerVerdict::Exact, translation};
    if (!rules.AnyOn()) return {};
    const std::u16string typed = ComparedForm(rules, answer);
    for (std::u16string_view form : AcceptedForms(rules, translation))
        if (ComparedForm(rules, form) == typed) return {AnswerVerdict::ByRules, form};
    return {};
}

LetterVerdict CompareLettersUnderRules(const AnswerRules& rules, std::u16string_view answer,
                                       std::u16string_view translation) {
    const RuledText typed(rules, answer);
    const std::vector<std::u16string_view> forms = AcceptedForms(rules, translation);
    size_t best = 0;
    LetterScore bestScore;
    for (size_t i = 0; i < forms.size(); ++i) {
        const LetterScore score = Score(typed, RuledText(rules, forms[i]));
        if (i == 0 || score.BetterThan(bestScore)) {
            best = i;
            bestScore = score;
        }
    }
    return Cells(typed, RuledText(rules, forms[best]));
}

}  // namespace qrv
