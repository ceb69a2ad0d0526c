/*
 * Hides sound::SoundPlayer behind a struct declared only in this file, so the kit header never
 * names it; Play and Stop forward to it.
 */
#include "kit/sound_player.h"

#include "sound/sound_player.h"

namespace qrv::kit {

struct SoundPlayer::Player {
    sound::SoundPlayer player;
};

SoundPlayer::SoundPlayer() : player_(std::make_unique<Player>()) {}

SoundPlayer::~SoundPlayer() = default;

std::optional<std::string> SoundPlayer::Play(const std::filesystem::path& file) {
    return player_->player.Play(file);
}

void SoundPlayer::Stop() {
    player_->player.Stop();
}

}  // namespace qrv::kit
