#include "sound/deck_sounds.h"

#include <map>

#include "sound/media_name.h"
#include "sound/sounds_writer.h"

namespace qrv::sound {

namespace {

// Copies each named sound once, remembering what became of it.
class DeckCopier {
public:
    DeckCopier(const std::filesystem::path& base, MediaSource& media, SoundBudget& budget)
        : writer_(base), media_(media), budget_(budget) {}

    void Tie(Side side, const EntryMedia& entry, const std::vector<std::string>& names) {
        if (names.empty() || !outcome_.failure.empty()) return;
        const std::optional<std::string> stored = Stored(names.front());
        if (stored) writer_.Tie(side, entry.word, entry.translation, *stored);
    }

    DeckSoundsOutcome Finish() {
        if (outcome_.failure.empty()) {
            if (auto failed = writer_.Finish()) {
                outcome_.failure = *failed;
                outcome_.kept = 0;
            }
        }
        return outcome_;
    }

private:
    std::optional<std::string> Stored(const std::string& name) {
        if (const auto known = copied_.find(name); known != copied_.end()) return known->second;
        return copied_[name] = Copy(name);
    }

    std::optional<std::string> Copy(const std::string& name) {
        const MediaName safe = SafeMediaName(name);
        if (safe.refusal != NameRefusal::None) return Count(outcome_.unsafe);
        const std::optional<uint64_t> size = media_.Size(name);
        if (!size) return Count(outcome_.missing);
        if (budget_.Take(*size) != SoundBudget::Verdict::Taken) return Count(outcome_.tooLarge);
        const std::optional<std::string> bytes = media_.Read(name, *size);
        if (!bytes) return Count(outcome_.unreadable);
        SoundsWriter::Stored stored = writer_.Store(safe.name, *bytes);
        if (!stored.reason.empty()) {
            outcome_.failure = stored.reason;
            return std::nullopt;
        }
        ++outcome_.kept;
        return stored.name;
    }

    static std::optional<std::string> Count(int& counter) {
        ++counter;
        return std::nullopt;
    }

    SoundsWriter writer_;
    MediaSource& media_;
    SoundBudget& budget_;
    std::map<std::string, std::optional<std::string>> copied_;
    DeckSoundsOutcome outcome_;
};

}  // namespace

DeckSoundsOutcome KeepDeckSounds(const std::filesystem::path& base, const std::vector<EntryMedia>& entries,
                                 MediaSource& media, SoundBudget& budget) {
    DeckCopier copier(base, media, budget);
    for (const EntryMedia& entry : entries) {
        copier.Tie(Side::Word, entry, entry.wordSounds);
        copier.Tie(Side::Translation, entry, entry.translationSounds);
    }
    return copier.Finish();
}

}  // namespace qrv::sound
