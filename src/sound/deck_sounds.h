#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sound/sound_limits.h"

namespace qrv::sound {

// Where a deck's media come from (an Anki package's media files, the files a KVTML list names), by the
// names the deck's entries use.
class MediaSource {
public:
    virtual ~MediaSource() = default;
    // The size the deck states for a named file, before anything is unpacked; nothing when it has none.
    virtual std::optional<uint64_t> Size(std::string_view name) = 0;
    // Its bytes, never more than `limit` of them; nothing when it cannot be read or holds more.
    virtual std::optional<std::string> Read(std::string_view name, uint64_t limit) = 0;
};

// An entry of the new base with the media names its chosen fields gave, in order, as the deck gives them.
struct EntryMedia {
    std::string word, translation;
    std::vector<std::string> wordSounds, translationSounds;
};

// What became of the sounds a part of a deck named; each sound is counted once, however many entries name it.
struct DeckSoundsOutcome {
    int kept = 0;         // files in the sounds folder, tied to their entries
    int unsafe = 0;       // left out: a name that would leave the folder or cannot be a sound file's
    int missing = 0;      // named, but not in the deck
    int tooLarge = 0;     // left out: larger than a sound may be, or past what the deck's sounds may take
    int unreadable = 0;   // in the deck, but its bytes could not be had (damaged, or more than it stated)
    std::string failure;  // the system's words when the sounds folder could not be written; nothing more then
    bool operator==(const DeckSoundsOutcome&) const = default;
};

// Keeps the first sound each side of an entry names in the sounds folder of `base` (see SoundsWriter), tied
// to that entry; a deck split into several bases calls it once for each, with one budget for the deck.
DeckSoundsOutcome KeepDeckSounds(const std::filesystem::path& base, const std::vector<EntryMedia>& entries,
                                 MediaSource& media, SoundBudget& budget);

}  // namespace qrv::sound
