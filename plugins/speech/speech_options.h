#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "speech/voice_choice.h"

namespace qrv::speech {

// Words a minute, as espeak-ng takes them (-s): it speaks no slower and no faster than this range.
inline constexpr int kSlowest = 80;
inline constexpr int kFastest = 450;

// How words are spoken, kept in speech.ini of the plug-ins folder. A learner hears a word best a little
// slower than espeak-ng's own 175 words a minute.
struct SpeechOptions {
    Voices voices;
    int speed = 150;
};

// A missing or unreadable file or key, a value that is no voice name or a speed out of range keeps
// the first choice.
SpeechOptions LoadSpeechOptions(const std::filesystem::path& file);
// Writes the whole file at once, atomically; the system's reason when it cannot, the file then as it was.
std::optional<std::string> SaveSpeechOptions(const std::filesystem::path& file, const SpeechOptions& options);

}  // namespace qrv::speech
