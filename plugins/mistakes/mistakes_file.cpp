/*
 * Turns a pass's mistakes into the mistakes companion base. MistakesFileFor picks the file, and
 * DrillEntries rereads each mistake from the trained base. KeepMistakes then removes the file when
 * there are no mistakes, or writes the entries through the companion ledger. For a pass over
 * another companion base, the new entries are joined to those already in the file and sorted by
 * their place in the origin base. Each ledger outcome maps to one Kept result.
 */
#include "mistakes/mistakes_file.h"

#include <algorithm>
#include <climits>

#include "kit/companion_base.h"

namespace qrv::mistakes {

namespace {

// By number while the base still holds the entry the trainer named there; else the first entry with its word
// and translation (the base was edited since: entries moved); else, the entry being gone, the texts the trainer
// named, without a transcription.
kit::BaseEntry DrillEntry(const kit::TrainedBase& base, const Mistake& mistake) {
    int entry = mistake.entryIndex;
    // The number is trusted only while both texts still match. For example, mistake 5 "cat"/"кот"
    // becomes entry 7 if the base now holds "dog" at 5 and "cat"/"кот" at 7.
    if (base.Word(entry) != mistake.word || base.Translation(entry) != mistake.translation)
        entry = base.Find(mistake.word, mistake.translation);
    // An entry number of 0 means Find met no match.
    if (entry == 0) return {mistake.word, u"", mistake.translation};
    return {base.Word(entry), base.Transcription(entry), base.Translation(entry)};
}

std::vector<kit::BaseEntry> EntriesOf(const kit::TrainedBase& base) {
    std::vector<kit::BaseEntry> entries;
    // Entries are numbered from 1 through Count inclusive.
    for (int entry = 1; entry <= base.Count(); ++entry)
        entries.push_back({base.Word(entry), base.Transcription(entry), base.Translation(entry)});
    return entries;
}

bool SameEntry(const kit::BaseEntry& a, const kit::BaseEntry& b) {
    return a.word == b.word && a.translation == b.translation;
}

// The entries kept so far and the new ones, each once, in the order of the base they come from; entries
// that base no longer holds follow in the order they came.
std::vector<kit::BaseEntry> Joined(std::vector<kit::BaseEntry> kept, const std::vector<kit::BaseEntry>& fresh,
                                   const kit::TrainedBase& origin) {
    for (const kit::BaseEntry& entry : fresh) {
        const auto same = [&](const kit::BaseEntry& other) { return SameEntry(entry, other); };
        // Sameness ignores the transcription, so an entry already kept keeps its own copy.
        if (std::none_of(kept.begin(), kept.end(), same)) kept.push_back(entry);
    }
    const auto place = [&](const kit::BaseEntry& entry) {
        const int found = origin.Find(entry.word, entry.translation);
        // Entries the origin lacks sort after every found one, and stable_sort leaves them in
        // arrival order. For example, kept {A at 3, X gone} with fresh {B at 1} gives B, A, X.
        return found == 0 ? INT_MAX : found;
    };
    std::stable_sort(kept.begin(), kept.end(),
                     [&](const kit::BaseEntry& a, const kit::BaseEntry& b) { return place(a) < place(b); });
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
             const std::vector<kit::BaseEntry>& entries, kit::CompanionFiles& companions) {
    const kit::CompanionOutcome outcome = companions.Write(file, origin, kit::BaseBytes(entries));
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
    // A mistakes base maps to itself, so drilling it rewrites it in place.
    if (kit::IsCompanionBase(base, kit::kMistakesSuffix)) return base;
    // When NamedOrigin yields a base, the file goes beside that one; otherwise it goes beside
    // `base`.
    return kit::CompanionBase(kit::NamedOrigin(base).value_or(base), kit::kMistakesSuffix);
}

std::vector<kit::BaseEntry> DrillEntries(const kit::TrainedBase& base, const std::vector<Mistake>& mistakes) {
    std::vector<kit::BaseEntry> entries;
    entries.reserve(mistakes.size());
    for (const Mistake& mistake : mistakes) entries.push_back(DrillEntry(base, mistake));
    return entries;
}

Kept KeepMistakes(const std::filesystem::path& base, const std::vector<Mistake>& mistakes,
                  kit::CompanionFiles& companions) {
    const std::filesystem::path file = MistakesFileFor(base);
    const std::filesystem::path origin = companions.Root(base);
    // True when `base` is neither the mistakes file nor its ledger root, which is the case of a
    // pass over another companion base.
    const bool overAnotherCompanion = base != file && base != origin;
    if (mistakes.empty())
        return overAnotherCompanion ? Kept{Kept::Result::NoneNew, 0, file, {}} : Removed(file, companions);
    std::vector<kit::BaseEntry> entries = DrillEntries(kit::TrainedBase(base), mistakes);
    if (overAnotherCompanion) {
        const kit::TrainedBase originEntries(origin);
        // The existing file is read only when the ledger records an origin for it; otherwise the
        // join starts from nothing.
        entries = Joined(companions.OriginOf(file) ? EntriesOf(kit::TrainedBase(file)) : std::vector<kit::BaseEntry>{},
                         entries, originEntries);
    }
    return Written(file, origin, entries, companions);
}

}  // namespace qrv::mistakes
