#include "mistakes/mistakes_file.h"

#include <system_error>

#include "kit/companion_base.h"
#include "platform/atomic_file.h"

namespace qrv::mistakes {

namespace {

constexpr std::string_view kMistakesSuffix = " - mistakes";

// By number while the base still holds the entry the trainer named there; else the first entry with its word
// and translation (the base was edited since: entries moved); else, the entry being gone, the texts the trainer
// named, without a transcription.
BaseEntryCells DrillEntry(const kit::TrainedBase& base, const Mistake& mistake) {
    int entry = mistake.entryIndex;
    if (base.Word(entry) != mistake.word || base.Translation(entry) != mistake.translation)
        entry = base.Find(mistake.word, mistake.translation);
    if (entry == 0) return {mistake.word, u"", mistake.translation};
    return {base.Word(entry), base.Transcription(entry), base.Translation(entry)};
}

// Only a file (or a link) is taken away: a folder of that name is no mistakes base.
Kept RemoveMistakesFile(const std::filesystem::path& file) {
    Kept kept{Kept::Result::NoneLeft, 0, file, {}};
    std::error_code error;
    const auto status = std::filesystem::symlink_status(file, error);
    if (error || std::filesystem::is_directory(status)) return kept;
    if (!std::filesystem::remove(file, error) && error) {
        kept.result = Kept::Result::NotRemoved;
        kept.reason = error.message();
    }
    return kept;
}

}  // namespace

std::filesystem::path MistakesFileFor(const std::filesystem::path& base) {
    return kit::IsCompanionBase(base, kMistakesSuffix) ? base : kit::CompanionBase(base, kMistakesSuffix);
}

std::vector<BaseEntryCells> DrillEntries(const kit::TrainedBase& base, const std::vector<Mistake>& mistakes) {
    std::vector<BaseEntryCells> entries;
    entries.reserve(mistakes.size());
    for (const Mistake& mistake : mistakes) entries.push_back(DrillEntry(base, mistake));
    return entries;
}

Kept KeepMistakes(const std::filesystem::path& base, const std::vector<Mistake>& mistakes) {
    const std::filesystem::path file = MistakesFileFor(base);
    if (mistakes.empty()) return RemoveMistakesFile(file);
    const std::vector<BaseEntryCells> entries = DrillEntries(kit::TrainedBase(base), mistakes);
    if (auto failure = WriteFileAtomically(file, SerializeBase(entries)))
        return {Kept::Result::NotSaved, 0, file, std::move(*failure)};
    return {Kept::Result::Saved, static_cast<int>(entries.size()), file, {}};
}

}  // namespace qrv::mistakes
