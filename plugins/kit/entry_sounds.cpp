/*
 * Finds an entry's recording through the sounds folder's index, which is read once at construction
 * and shared by copies through a pointer to const.
 */
#include "kit/entry_sounds.h"

#include "kit/text_conversion.h"
#include "sound/sound_index.h"
#include "sound/sounds_folder.h"

namespace qrv::kit {

struct EntrySounds::Index {
    sound::SoundIndex ties;
};

EntrySounds::EntrySounds() = default;

EntrySounds::EntrySounds(const std::filesystem::path& base)
    : folder_(sound::SoundsFolder(base)),
      index_(std::make_shared<const Index>(Index{sound::ReadSoundIndex(folder_)})) {}

EntrySounds::~EntrySounds() = default;

std::optional<std::filesystem::path> EntrySounds::Find(SoundSide side, std::u16string_view word,
                                                       std::u16string_view translation) const {
    // A default-constructed object has no index and finds nothing.
    if (!index_) return std::nullopt;
    // Both texts are converted to UTF-8 for the index, whichever side is asked for.
    return sound::TiedSound(folder_, index_->ties,
                            side == SoundSide::Word ? sound::Side::Word : sound::Side::Translation, Utf8(word),
                            Utf8(translation));
}

std::filesystem::path SoundsFolderOf(const std::filesystem::path& base) {
    return sound::SoundsFolder(base);
}

}  // namespace qrv::kit
