#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/base_entries.h"
#include "kit/companion_files.h"
#include "kit/trained_base.h"

namespace qrv::mistakes {

// An entry the learner answered wrongly, as the trainer named it.
struct Mistake {
    int32_t entryIndex = 0;  // its number in the base
    std::u16string word, translation;
};

// Where the mistakes of a pass over `base` are kept: "<its name without .qrv> - mistakes.qrv" beside it. A
// mistakes base keeps its own, so that drilling it updates it; another companion base (a due base) brings
// its mistakes to the mistakes base of the base it came from.
std::filesystem::path MistakesFileFor(const std::filesystem::path& base);

// The entries to drill, in the order given, each with the word, transcription and translation the base holds.
std::vector<kit::BaseEntry> DrillEntries(const kit::TrainedBase& base, const std::vector<Mistake>& mistakes);

// What became of the mistakes of a pass.
struct Kept {
    enum class Result {
        Saved,       // written to the file
        NoneLeft,    // nothing wrong: the file is gone, or never was
        NoneNew,     // nothing wrong in a pass over a due base: the mistakes base keeps the earlier ones
        NotSaved,    // the file could not be written; it is as it was
        NotRemoved,  // nothing wrong, but the file could not be removed
        NotOurs,     // a file of that name the drill did not write: left as it is
    };
    Result result = Result::NoneLeft;
    int entries = 0;
    std::filesystem::path file;
    std::string reason;  // the system's words, when something could not be done
};

// Writes the mistakes of a pass over `base` to its mistakes file, as the editor writes bases, or removes that
// file when there are none; only a file the drill wrote itself is replaced or removed. The mistakes of a pass
// over a due base join those already kept for its base, in that base's order.
Kept KeepMistakes(const std::filesystem::path& base, const std::vector<Mistake>& mistakes,
                  kit::CompanionFiles& companions);

}  // namespace qrv::mistakes
