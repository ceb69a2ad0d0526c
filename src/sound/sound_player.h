#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace qrv::sound {

// Where the sound goes instead of the sound card when the tests set it: a file that receives the decoded
// audio of the sound last started. Only tests set it; the program never does.
inline constexpr const char* kTestSoundSinkVariable = "QRV_TEST_SOUND_SINK";

// Plays one sound file at a time through GStreamer's playbin (audio only), which decodes whatever the
// system's GStreamer plug-ins decode (MP3, Ogg Vorbis and Opus, WAV, FLAC, ...). GStreamer is loaded at the
// first sound, so a program that plays none never loads it. Nothing waits for a sound to end; a new sound
// stops the one playing. Used from one thread.
class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();  // stops the sound playing
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Stops the sound playing and starts this one; nothing once it plays, else why not, in one line
    // (GStreamer missing, a file it cannot decode, no sound output).
    std::optional<std::string> Play(const std::filesystem::path& file);
    void Stop();

private:
    struct Pipeline;
    std::unique_ptr<Pipeline> pipeline_;
};

}  // namespace qrv::sound
