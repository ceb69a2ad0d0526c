#include "mistakes/mistakes_file.h"

#include <algorithm>
#include <climits>

#include "kit/companion_base.h"

namespace qrv::mistakes {

namespace {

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

std::vector<BaseEntryCells> EntriesOf(const kit::TrainedBase& base) {
    std::vector<BaseEntryCells> entries;
    for (int entry = 1; entry <= base.Count(); ++entry)
        entries.push_back({base.Word(entry), base.Transcription(entry), base.Translation(entry)});
    return entries;
}

// Cells are the word, the transcription and the translation.
bool SameEntry(const BaseEntryCells& a, const BaseEntryCells& b) {
    return a[0] == b[0] && a[2] == b[2];
}

// The entries kept so far and the new ones, each once, in the order of the base they come from; entries
// that base no longer holds follow in the order they came.
std::vector<BaseEntryCells> Joined(std::vector<BaseEntryCells> kept, const std::vector<BaseEntryCells>& fresh,
                                   const kit::TrainedBase& origin) {
    for (const BaseEntryCells& entry : fresh) {
        const auto same = [&](const BaseEntryCells& other) { return SameEntry(entry, other); };
        if (std::none_of(kept.begin(), kept.end(), same)) kept.push_back(entry);
    }
    const auto place = [&](const BaseEntryCells& entry) {
        const int found = origin.Find(entry[0], entry[2]);
        return found == 0 ? INT_MAX : found;
    };
    std::stable_sort(kept.begin(), kept.end(),
                     [&](const BaseEntryCells& a, const BaseEntryCells& b) { return place(a) < place(b); });
    return kept;
}

Kept Removed(const std::filesystem::path& file, kit::CompanionFiles& companions) {
    const kit::CompanionOutcome outcome = companions.Remove(file);
    switch (outcome.kind) {
        case kit::CompanionOutcome::Kind::Done: return {Kept::Result::NoneLeft, 0, file, {}};
        case kit::CompanionOutcome::Kind::NotOurs: return {Kept::Result::NotOurs, 0, file, {}};
        case kit::CompanionOutcome::Kind::Failed: return {Kept::Result::NotRemoved, 0, file, outcome.reason};
    }
    return {};
}

Kept Written(const std::filesystem::path& file, const std::filesystem::path& origin,
             const std::vector<BaseEntryCells>& entries, kit::CompanionFiles& companions) {
    const kit::CompanionOutcome outcome = companions.Write(file, origin, SerializeBase(entries));
    switch (outcome.kind) {
        case kit::CompanionOutcome::Kind::Done:
            return {Kept::Result::Saved, static_cast<int>(entries.size()), file, {}};
        case kit::CompanionOutcome::Kind::NotOurs: return {Kept::Result::NotOurs, 0, file, {}};
        case kit::CompanionOutcome::Kind::Failed: return {Kept::Result::NotSaved, 0, file, outcome.reason};
    }
    return {};
}

}  // namespace

std::filesystem::path MistakesFileFor(const std::filesystem::path& base) {
    if (kit::IsCompanionBase(base, kit::kMistakesSuffix)) return base;
    return kit::CompanionBase(kit::NamedOrigin(base).value_or(base), kit::kMistakesSuffix);
}

std::vector<BaseEntryCells> DrillEntries(const kit::TrainedBase& base, const std::vector<Mistake>& mistakes) {
    std::vector<BaseEntryCells> entries;
    entries.reserve(mistakes.size());
    for (const Mistake& mistake : mistakes) entries.push_back(DrillEntry(base, mistake));
    return entries;
}

Kept KeepMistakes(const std::filesystem::path& base, const std::vector<Mistake>& mistakes,
                  kit::CompanionFiles& companions) {
    const std::filesystem::path file = MistakesFileFor(base);
    const std::filesystem::path origin = companions.Root(base);
    const bool overAnotherCompanion = base != file && base != origin;
    if (mistakes.empty())
        return overAnotherCompanion ? Kept{Kept::Result::NoneNew, 0, file, {}} : Removed(file, companions);
    std::vector<BaseEntryCells> entries = DrillEntries(kit::TrainedBase(base), mistakes);
    if (overAnotherCompanion) {
        const kit::TrainedBase originEntries(origin);
        entries = Joined(companions.OriginOf(file) ? EntriesOf(kit::TrainedBase(file)) : std::vector<BaseEntryCells>{},
                         entries, originEntries);
    }
    return Written(file, origin, entries, companions);
}

}  // namespace qrv::mistakes
