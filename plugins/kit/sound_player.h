#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace qrv::kit {

// Plays one sound file at a time (MP3, Ogg, WAV, FLAC, ... as the system's GStreamer decodes them) on the
// sound output; a new sound stops the one playing. GStreamer is loaded at the first sound, so a plug-in
// that plays none costs nothing. Nothing waits for a sound to end. Used from the plug-in's thread.
class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();  // stops the sound playing
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Nothing once it plays, else why not in one line, in GStreamer's (English) words.
    std::optional<std::string> Play(const std::filesystem::path& file);
    void Stop();

private:
    struct Player;
    std::unique_ptr<Player> player_;
};

}  // namespace qrv::kit
