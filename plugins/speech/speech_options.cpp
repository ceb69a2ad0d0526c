#include "speech/speech_options.h"

#include "platform/atomic_file.h"
#include "platform/ini_file.h"

namespace qrv::speech {

namespace {

constexpr const char* kSection = "Speech";
constexpr const char* kLatinKey = "Latin voice";
constexpr const char* kCyrillicKey = "Cyrillic voice";
constexpr const char* kSpeedKey = "Speed";

std::string ReadVoice(const IniFile& ini, const char* key, const std::string& fallback) {
    const std::string voice = ini.ReadString(kSection, key, fallback);
    return IsVoiceName(voice) ? voice : fallback;
}

}  // namespace

SpeechOptions LoadSpeechOptions(const std::filesystem::path& file) {
    const IniFile ini(file);
    SpeechOptions options;
    options.voices.latin = ReadVoice(ini, kLatinKey, options.voices.latin);
    options.voices.cyrillic = ReadVoice(ini, kCyrillicKey, options.voices.cyrillic);
    const int32_t speed = ini.ReadInteger(kSection, kSpeedKey, options.speed);
    if (speed >= kSlowest && speed <= kFastest) options.speed = speed;
    return options;
}

std::optional<std::string> SaveSpeechOptions(const std::filesystem::path& file, const SpeechOptions& options) {
    const std::string text = std::string("[") + kSection + "]\r\n" + kLatinKey + "=" + options.voices.latin + "\r\n" +
                             kCyrillicKey + "=" + options.voices.cyrillic + "\r\n" + kSpeedKey + "=" +
                             std::to_string(options.speed) + "\r\n";
    return WriteFileAtomically(file, text);
}

}  // namespace qrv::speech
