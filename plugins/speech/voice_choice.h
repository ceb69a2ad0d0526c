#pragma once
#include <string>
#include <string_view>

namespace qrv::speech {

// The writing systems a word is told apart by, each with its espeak-ng voice.
enum class Script {
    Latin,
    Cyrillic,
    Greek,
    Armenian,
    Georgian,
    Hebrew,
    Arabic,
    Devanagari,
    Bengali,
    Thai,
    Hangul,
    Kana,
    Han
};

// The script most of the word's letters are written in; a word of Han characters with any kana is
// Japanese (Kana). A word without letters of any of these scripts (digits, signs) counts as Latin.
Script ScriptOf(std::u16string_view word);

// The voices a learner chooses; every other script has a fixed voice of its language.
struct Voices {
    std::string latin = "en";
    std::string cyrillic = "ru";
};

std::string VoiceFor(std::u16string_view word, const Voices& voices);

// Whether espeak-ng could take it as a voice name: letters, digits and - _ + . / only, not starting with
// "-" and short enough for espeak-ng's own limit.
bool IsVoiceName(std::string_view name);

}  // namespace qrv::speech
