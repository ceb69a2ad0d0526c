/*
 * Judges a typed answer against a translation and, when it is wrong, builds the letter cells that
 * show where. An exact code-unit match is accepted at once; otherwise each accepted form of the
 * translation is normalised and folded into a RuledText and compared whole with the typed text. If
 * no form matches, Score picks the form with the best per-letter result and Cells colours the
 * cells against it. One CharacterFolder serves a whole judgement, so the answer and every form
 * share its cached category and fold lookups.
 */
#include "training/answer_rules.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text.h"

namespace qrv {
namespace {

// The letter limit comes from the size of the LetterVerdict::cells array, so the cell count and
// this limit cannot drift apart.
constexpr size_t kCells = std::tuple_size_v<decltype(LetterVerdict::cells)>;

bool IsSurrogate(char32_t point) {
    return point >= 0xD800 && point <= 0xDFFF;
}
bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The length in code units of the character at the start of a text; a lone surrogate is one.
size_t CharacterLength(std::u16string_view text) {
    // A surrogate pair such as D83D DE00 gives 2; a high surrogate followed by 'x' gives 1, so a
    // broken pair never swallows the next character.
    return text.size() >= 2 && IsHighSurrogate(text[0]) && IsLowSurrogate(text[1]) ? 2 : 1;
}

char32_t CodePointOf(std::u16string_view character) {
    // Only a valid pair has two units here, as CharacterLength allows; D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600.
    if (character.size() == 2)
        return 0x10000 + ((char32_t(character[0]) - 0xD800) << 10) + (char32_t(character[1]) - 0xDC00);
    return character[0];
}

// Nonspacing, spacing combining and enclosing marks are the ones that join the letter before them.
bool IsMark(utf8proc_category_t category) {
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC || category == UTF8PROC_CATEGORY_ME;
}

// Extra blanks and alternatives take no part in folding, so with case and accents both off the
// options are 0 and Fold hands characters back unchanged.
utf8proc_option_t FoldOptions(const AnswerRules& rules) {
    int options = 0;
    if (rules.ignoreCase) options |= UTF8PROC_CASEFOLD;
    if (rules.ignoreAccents) options |= UTF8PROC_DECOMPOSE | UTF8PROC_STRIPMARK;
    return static_cast<utf8proc_option_t>(options);
}

// Blanks and folded forms of characters as the rules see them. An answer and its translation share most
// of their letters, so the folder keeps what it looked up for the one judgement it serves.
class CharacterFolder {
public:
    struct Folded {
        std::u16string_view units;  // valid until the next Fold
        bool mark;                  // a combining mark, told only while accents are ignored
    };

    explicit CharacterFolder(const AnswerRules& rules) : options_(FoldOptions(rules)) {}

    // Works one code unit at a time; ASCII takes a fast path where only space and tab count, and a
    // surrogate unit is never blank.
    bool IsBlank(char16_t unit) {
        if (unit < 0x80) return unit == u' ' || unit == u'\t';
        return !IsSurrogate(unit) && EntryOf(unit).category == UTF8PROC_CATEGORY_ZS;
    }

    // A lone surrogate is "?", as the letter cells have always stored it.
    Folded Fold(std::u16string_view character) {
        // A pair decodes above 0xFFFF, so only a lone surrogate gives a surrogate point here.
        const char32_t point = CodePointOf(character);
        if (IsSurrogate(point)) return {u"?", false};
        // No folding asked for: the character itself, without touching the cache.
        if (options_ == 0) return {character, false};
        Entry& entry = EntryOf(point);
        // The fold is looked up once per cached entry; an entry whose fold did not fit stays
        // unfolded and is refolded on each call, which keeps overflow_ holding this character when
        // it is returned below.
        if (!entry.folded) Remember(point, entry);
        const bool mark = (options_ & UTF8PROC_STRIPMARK) != 0 && IsMark(entry.category);
        // A folded form longer than the 8 cached units lives only in overflow_, which the Remember
        // call above has just filled for this point.
        if (entry.length > entry.units.size()) return {overflow_, mark};
        return {std::u16string_view(entry.units.data(), entry.length), mark};
    }

private:
    // Marks an empty cache slot; no code point is this large.
    static constexpr char32_t kNoPoint = 0xFFFFFFFF;
    struct Entry {
        char32_t point = kNoPoint;
        utf8proc_category_t category = UTF8PROC_CATEGORY_CN;
        bool folded = false;  // units and length hold the folded form
        uint8_t length = 0;
        std::array<char16_t, 8> units;
    };

    Entry& EntryOf(char32_t point) {
        // A direct-mapped cache: the slot is the point modulo 64, and a colliding point replaces
        // it, e.g. 'a' (97) and 'á' (225) both land in slot 33.
        Entry& entry = entries_[point % entries_.size()];
        if (entry.point != point) {
            entry.point = point;
            entry.category = utf8proc_category(static_cast<utf8proc_int32_t>(point));
            // A replaced slot must not keep the previous point's folded form.
            entry.folded = false;
        }
        return entry;
    }

    void Remember(char32_t point, Entry& entry) {
        utf8proc_int32_t folded[32];  // Unicode folds a character into a handful at most
        int boundClass = UTF8PROC_BOUNDCLASS_START;
        // utf8proc reports how many code points the fold needs even when that is more than the
        // buffer holds, which the next check catches.
        const utf8proc_ssize_t count = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(point), folded,
                                                               std::size(folded), options_, &boundClass);
        overflow_.clear();
        // On an error or a fold too long for the buffer, the character stands for itself unfolded.
        if (count < 0 || count > static_cast<utf8proc_ssize_t>(std::size(folded)))
            AppendCodePoint(point, overflow_);
        else
            for (utf8proc_ssize_t i = 0; i < count; ++i) AppendCodePoint(static_cast<char32_t>(folded[i]), overflow_);
        // The count check caps the fold at 32 code points, at most 64 UTF-16 units, so the length
        // fits in uint8_t; only forms of up to 8 units are cached.
        entry.folded = overflow_.size() <= entry.units.size();
        entry.length = static_cast<uint8_t>(overflow_.size());  // 32 code points at most
        std::copy_n(overflow_.begin(), std::min(overflow_.size(), entry.units.size()), entry.units.begin());
    }

    // UTF-16 encoding: 0x1F600 becomes 0xF600 after the subtraction, then D800 + 0x3D = D83D and
    // DC00 + 0x200 = DE00.
    static void AppendCodePoint(char32_t point, std::u16string& out) {
        if (point < 0x10000) {
            out += static_cast<char16_t>(point);
            return;
        }
        point -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (point >> 10));
        out += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
    }

    utf8proc_option_t options_;
    std::array<Entry, 64> entries_;
    std::u16string overflow_;  // the last folded character, kept whole
};

// Trims only the ends and returns a view into the given text.
std::u16string_view Trimmed(CharacterFolder& folder, std::u16string_view text) {
    while (!text.empty() && folder.IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && folder.IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Inner runs of any blank become one ASCII space: "  a \t b " gives "a b", and a no-break space
// between words becomes ' '.
std::u16string WithoutExtraBlanks(CharacterFolder& folder, std::u16string_view text) {
    std::u16string normalised;
    normalised.reserve(text.size());
    bool blankBefore = false;
    for (char16_t unit : Trimmed(folder, text)) {
        if (folder.IsBlank(unit)) {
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
std::vector<std::u16string_view> AcceptedForms(const AnswerRules& rules, CharacterFolder& folder,
                                               std::u16string_view translation) {
    // The whole translation always comes first and untrimmed, so the list is never empty.
    std::vector<std::u16string_view> forms{translation};
    if (!rules.alternatives || translation.find(u';') == std::u16string_view::npos) return forms;
    // "cat; dog;" gives "cat; dog;", "cat" and "dog": each part is trimmed even with extra blanks
    // not ignored, and the empty part after the last ';' is skipped; start passes the size only
    // after that last part.
    for (size_t start = 0; start <= translation.size();) {
        const size_t end = std::min(translation.find(u';', start), translation.size());
        const std::u16string_view part = Trimmed(folder, translation.substr(start, end - start));
        if (!part.empty()) forms.push_back(part);
        start = end + 1;
    }
    return forms;
}

// A text as the rules see it: normalised, folded, and its first twenty letters with their folded forms.
class RuledText {
public:
    RuledText(const AnswerRules& rules, CharacterFolder& folder, std::u16string_view original)
        : text_(rules.ignoreExtraBlanks ? WithoutExtraBlanks(folder, original) : std::u16string(original)) {
        folded_.reserve(text_.size());
        const std::u16string_view text = text_;
        for (size_t at = 0; at < text.size();) {
            const size_t length = CharacterLength(text.substr(at));
            const CharacterFolder::Folded character = folder.Fold(text.substr(at, length));
            // While cells are still being filled a mark joins the previous letter, including the
            // twentieth; once a letter has fallen beyond the cells, later marks are not merged
            // into the last cell.
            if (character.mark && cellLetters_ > 0 && !beyondCells_) {
                letters_[cellLetters_ - 1].length += length;
                letters_[cellLetters_ - 1].foldedLength += character.units.size();
            } else if (cellLetters_ < kCells) {
                // Each letter records where it sits in text_ and where its fold sits in folded_.
                letters_[cellLetters_++] = {at, length, folded_.size(), character.units.size()};
            } else {
                beyondCells_ = true;
            }
            // The folded text covers the whole input, letters beyond the cells included, so the
            // whole-text comparison sees everything.
            folded_.append(character.units);
            at += length;
        }
    }

    const std::u16string& Folded() const { return folded_; }
    size_t CellLetters() const { return cellLetters_; }
    // The cell shows the letter as written, with any joined marks, not its folded form; positions
    // past the letters give empty text.
    std::string StoreLetterAt(size_t i) const {
        return i < cellLetters_ ? ToStore(std::u16string_view(text_).substr(letters_[i].start, letters_[i].length))
                                : std::string();
    }
    // Whether the typed text has a letter at i and it is this text's letter there.
    bool RightAt(const RuledText& typed, size_t i) const {
        // Letters compare by their folded units, so with case ignored "A" typed is right against
        // "a".
        return i < typed.cellLetters_ && i < cellLetters_ && typed.FoldedLetter(i) == FoldedLetter(i);
    }

private:
    struct Letter {
        size_t start, length, foldedStart, foldedLength;
    };
    std::u16string_view FoldedLetter(size_t i) const {
        return std::u16string_view(folded_).substr(letters_[i].foldedStart, letters_[i].foldedLength);
    }

    std::u16string text_;
    // Entries past cellLetters_ are never set and never read.
    std::array<Letter, kCells> letters_;  // the first cellLetters_ are set
    size_t cellLetters_ = 0;
    std::u16string folded_;
    bool beyondCells_ = false;
};

struct LetterScore {
    int correct = 0, incorrect = 0;
    // More right letters wins, then fewer wrong ones; equal scores are not better, so the earlier
    // form keeps its place.
    bool BetterThan(const LetterScore& other) const {
        return correct != other.correct ? correct > other.correct : incorrect < other.incorrect;
    }
};

// Counts only over the expected letters: expected "cat" against typed "cart" gives c and a right,
// t against r wrong, 2 correct and 1 incorrect, and the extra typed letter counts for nothing.
LetterScore Score(const RuledText& typed, const RuledText& expected) {
    LetterScore score;
    for (size_t i = 0; i < expected.CellLetters(); ++i)
        ++(expected.RightAt(typed, i) ? score.correct : score.incorrect);
    return score;
}

// Positions within the expected letters are green or red and counted; positions where only the
// typed text has letters are blue; beyond both the cell keeps its default colour.
LetterVerdict Cells(const RuledText& typed, const RuledText& expected) {
    LetterVerdict verdict;
    for (size_t i = 0; i < kCells; ++i) {
        LetterCell& cell = verdict.cells[i];
        cell.typed = typed.StoreLetterAt(i);
        cell.expected = expected.StoreLetterAt(i);
        if (i < expected.CellLetters()) {
            const bool right = expected.RightAt(typed, i);
            cell.colour = right ? LetterColour::Green : LetterColour::Red;
            ++(right ? verdict.correct : verdict.incorrect);
        } else if (i < typed.CellLetters()) {
            cell.colour = LetterColour::Blue;
        }
    }
    return verdict;
}

}  // namespace

AnswerJudgement JudgeAnswer(const AnswerRules& rules, std::u16string_view answer, std::u16string_view translation) {
    // The exact check needs no folding, so no folder is built and the accepted form is the whole
    // translation.
    if (answer == translation) return {AnswerVerdict::Exact, translation, {}};
    CharacterFolder folder(rules);
    const RuledText typed(rules, folder, answer);
    // The forms are views into the caller's translation, so the form handed back refers to that
    // text.
    const std::vector<std::u16string_view> forms = AcceptedForms(rules, folder, translation);
    std::vector<RuledText> expected;
    expected.reserve(forms.size());
    for (std::u16string_view form : forms) {
        expected.emplace_back(rules, folder, form);
        // Every rule off takes only the exact answer, though two lone surrogates fold alike into "?".
        if (rules.AnyOn() && expected.back().Folded() == typed.Folded()) return {AnswerVerdict::ByRules, form, {}};
    }
    // No form matched; expected[0] always exists because the whole translation is always the first
    // form.
    size_t nearest = 0;
    LetterScore nearestScore = Score(typed, expected[0]);
    for (size_t i = 1; i < expected.size(); ++i) {
        const LetterScore score = Score(typed, expected[i]);
        if (score.BetterThan(nearestScore)) {
            nearest = i;
            nearestScore = score;
        }
    }
    return {AnswerVerdict::Wrong, {}, Cells(typed, expected[nearest])};
}

}  // namespace qrv
