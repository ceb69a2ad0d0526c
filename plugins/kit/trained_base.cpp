/*
 * Holds a base's entries, read once at construction, and answers lookups by their number from 1.
 */
#include "kit/trained_base.h"

namespace qrv::kit {

namespace {

// A static empty text, so the references returned for numbers out of range stay valid.
const std::u16string kNoText;

}  // namespace

TrainedBase::TrainedBase(const std::filesystem::path& file)
    : entries_(ReadTrainedEntries(file).value_or(std::vector<BaseEntry>{})) {}

const std::u16string& TrainedBase::Word(int entry) const {
    return Holds(entry) ? At(entry).word : kNoText;
}

const std::u16string& TrainedBase::Transcription(int entry) const {
    return Holds(entry) ? At(entry).transcription : kNoText;
}

const std::u16string& TrainedBase::Translation(int entry) const {
    return Holds(entry) ? At(entry).translation : kNoText;
}

int TrainedBase::Find(std::u16string_view word, std::u16string_view translation) const {
    for (int entry = 1; entry <= Count(); ++entry)
        if (At(entry).word == word && At(entry).translation == translation) return entry;
    // 0 means not found, since entries are numbered from 1.
    return 0;
}

}  // namespace qrv::kit
