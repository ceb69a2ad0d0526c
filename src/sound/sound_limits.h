#pragma once
#include <cstdint>

namespace qrv::sound {

// A word or a sentence said by a native speaker takes kilobytes; these leave room for long recordings while
// refusing a file, or a deck, made to fill the disk (a media bomb: a small package that unpacks to gigabytes).
inline constexpr uint64_t kLargestSound = 16ull << 20;
inline constexpr uint64_t kLargestDeckSounds = 512ull << 20;

// What a deck's sounds may take on the disk, counted as they are taken: each file's size is known (a
// package states it) before its bytes are unpacked, so nothing past a limit is ever unpacked.
class SoundBudget {
public:
    enum class Verdict { Taken, FileTooLarge, DeckFull };

    explicit SoundBudget(uint64_t largestFile = kLargestSound, uint64_t largestDeck = kLargestDeckSounds)
        : largestFile_(largestFile), largestDeck_(largestDeck) {}

    // Takes a file of that many bytes into the deck, or refuses it (too large itself, or the deck would pass
    // its limit) and counts nothing.
    Verdict Take(uint64_t bytes);
    uint64_t Used() const { return used_; }

private:
    uint64_t largestFile_, largestDeck_;
    uint64_t used_ = 0;
};

}  // namespace qrv::sound
