/*
 * Picks an espeak-ng voice for a word by its writing system, and checks the shape of voice names
 * the learner types. ScriptOf counts each UTF-16 unit against the table of letter ranges and takes
 * the script with the most units. VoiceFor then uses the learner's own voice for Latin and
 * Cyrillic and a fixed language code for every other script.
 */
#include "speech/voice_choice.h"

#include <array>
#include <optional>

namespace qrv::speech {

namespace {

// A closed range of UTF-16 code units, with first and last both included, and the script its
// letters belong to.
struct Block {
    char16_t first, last;
    Script script;
};

// The letters of each script in the Basic Multilingual Plane, where every base word lies.
constexpr std::array kBlocks{
    Block{u'A', u'Z', Script::Latin},
    Block{u'a', u'z', Script::Latin},
    Block{u'\u00C0', u'\u00D6', Script::Latin},
    Block{u'\u00D8', u'\u00F6', Script::Latin},
    Block{u'\u00F8', u'\u024F', Script::Latin},
    Block{u'\u1E00', u'\u1EFF', Script::Latin},
    Block{u'\u0370', u'\u03FF', Script::Greek},
    Block{u'\u1F00', u'\u1FFF', Script::Greek},
    Block{u'\u0400', u'\u052F', Script::Cyrillic},
    Block{u'\u1C80', u'\u1C8F', Script::Cyrillic},
    Block{u'\u2DE0', u'\u2DFF', Script::Cyrillic},
    Block{u'\uA640', u'\uA69F', Script::Cyrillic},
    Block{u'\u0530', u'\u058F', Script::Armenian},
    Block{u'\u0590', u'\u05FF', Script::Hebrew},
    Block{u'\u0600', u'\u06FF', Script::Arabic},
    Block{u'\u0750', u'\u077F', Script::Arabic},
    Block{u'\u0900', u'\u097F', Script::Devanagari},
    Block{u'\u0980', u'\u09FF', Script::Bengali},
    Block{u'\u0E00', u'\u0E7F', Script::Thai},
    Block{u'\u10A0', u'\u10FF', Script::Georgian},
    Block{u'\u1100', u'\u11FF', Script::Hangul},
    Block{u'\u3130', u'\u318F', Script::Hangul},
    Block{u'\uAC00', u'\uD7AF', Script::Hangul},
    Block{u'\u3040', u'\u30FF', Script::Kana},
    Block{u'\u3400', u'\u4DBF', Script::Han},
    Block{u'\u4E00', u'\u9FFF', Script::Han},
};
// The number of per-script counters; this holds only while Han stays the last enumerator, since
// each Script value is used as an index.
constexpr size_t kScripts = static_cast<size_t>(Script::Han) + 1;

// Searches kBlocks in order and takes the first range that holds the unit; digits, spaces,
// punctuation and surrogate halves fall outside every range and count for no script.
std::optional<Script> ScriptOfLetter(char16_t ch) {
    for (const Block& block : kBlocks)
        if (ch >= block.first && ch <= block.last) return block.script;
    return std::nullopt;
}

const char* FixedVoice(Script script) {
    switch (script) {
        case Script::Greek: return "el";
        case Script::Armenian: return "hy";
        case Script::Georgian: return "ka";
        case Script::Hebrew: return "he";
        case Script::Arabic: return "ar";
        case Script::Devanagari: return "hi";
        case Script::Bengali: return "bn";
        case Script::Thai: return "th";
        case Script::Hangul: return "ko";
        case Script::Kana: return "ja";
        case Script::Han: return "cmn";
        default: return "en";
    }
}

// Plain ASCII only, so every byte of a multibyte UTF-8 sequence is refused and names in other
// alphabets fail.
bool IsVoiceCharacter(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_' ||
           ch == '+' || ch == '/';
}

}  // namespace

Script ScriptOf(std::u16string_view word) {
    std::array<size_t, kScripts> letters{};
    for (char16_t ch : word)
        if (const auto script = ScriptOfLetter(ch)) ++letters[static_cast<size_t>(*script)];
    // Japanese writes its words in kanji and kana together.
    if (letters[static_cast<size_t>(Script::Kana)] > 0) {
        // Example: 日本です has two Han units and two kana units, so Kana ends with four and Han with
        // none, and the word reads as Japanese.
        letters[static_cast<size_t>(Script::Kana)] += letters[static_cast<size_t>(Script::Han)];
        letters[static_cast<size_t>(Script::Han)] = 0;
    }
    size_t most = 0;
    // The strict comparison keeps the earlier script on a tie, and a word with no counted letters
    // keeps index 0, which is Latin.
    for (size_t n = 1; n < kScripts; ++n)
        if (letters[n] > letters[most]) most = n;
    return static_cast<Script>(most);
}

std::string VoiceFor(std::u16string_view word, const Voices& voices) {
    switch (const Script script = ScriptOf(word)) {
        case Script::Latin: return voices.latin;
        case Script::Cyrillic: return voices.cyrillic;
        default: return FixedVoice(script);
    }
}

bool IsVoiceName(std::string_view name) {
    constexpr size_t kLongest = 39;  // espeak-ng keeps 40 bytes with the NUL
    if (name.empty() || name.size() > kLongest || name.front() == '-') return false;
    for (char ch : name)
        if (!IsVoiceCharacter(ch)) return false;
    return true;
}

}  // namespace qrv::speech
