/*
 * Keeps the speech options under the Speech section of an options file: loading starts from the
 * SpeechOptions defaults and replaces each one only with a stored value that passes its check, and
 * saving writes all three keys.
 */
#include "speech/speech_options.h"

#include "kit/options_file.h"

namespace qrv::speech {

namespace {

constexpr const char* kSection = "Speech";
constexpr const char* kLatinKey = "Latin voice";
constexpr const char* kCyrillicKey = "Cyrillic voice";
constexpr const char* kSpeedKey = "Speed";

std::string ReadVoice(const kit::OptionsFile& stored, const char* key, const std::string& fallback) {
    const std::string voice = stored.ReadString(key, fallback);
    // The default is both the read fallback and the result for a rejected value, so a missing key
    // and a bad name end alike.
    return IsVoiceName(voice) ? voice : fallback;
}

}  // namespace

SpeechOptions LoadSpeechOptions(const std::filesystem::path& file) {
    const kit::OptionsFile stored(file, kSection);
    SpeechOptions options;
    options.voices.latin = ReadVoice(stored, kLatinKey, options.voices.latin);
    options.voices.cyrillic = ReadVoice(stored, kCyrillicKey, options.voices.cyrillic);
    const int32_t speed = stored.ReadInteger(kSpeedKey, options.speed);
    // Both bounds are kept: a stored 80 or 450 is used, while 79 or 500 leaves the default 150.
    if (speed >= kSlowest && speed <= kFastest) options.speed = speed;
    return options;
}

std::optional<std::string> SaveSpeechOptions(const std::filesystem::path& file, const SpeechOptions& options) {
    kit::OptionsFile stored(file, kSection);
    stored.PutString(kLatinKey, options.voices.latin);
    stored.PutString(kCyrillicKey, options.voices.cyrillic);
    stored.PutInteger(kSpeedKey, options.speed);
    return stored.Save();
}

}  // namespace qrv::speech
