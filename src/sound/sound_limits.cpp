#include "sound/sound_limits.h"

namespace qrv::sound {

SoundBudget::Verdict SoundBudget::Take(uint64_t bytes) {
    if (bytes > largestFile_) return Verdict::FileTooLarge;
    if (bytes > largestDeck_ - used_) return Verdict::DeckFull;
    used_ += bytes;
    return Verdict::Taken;
}

}  // namespace qrv::sound
