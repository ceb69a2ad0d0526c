#include "kit/trained_base.h"

#include <system_error>

namespace qrv::kit {

namespace {

const std::u16string kNoText;

}  // namespace

TrainedBase::TrainedBase(const std::filesystem::path& file) {
    BaseFileBytes read;
    try {
        read = ReadBaseFile(file.string());
    } catch (const std::system_error&) {
        return;
    }
    if (read.problem != BaseFileProblem::None) return;
    count_ = ReadBaseEntries(read.bytes, *lists_).entriesRead;
}

const std::u16string& TrainedBase::Word(int entry) const {
    return Holds(entry) ? lists_->Word(entry) : kNoText;
}

const std::u16string& TrainedBase::Transcription(int entry) const {
    return Holds(entry) ? lists_->Transcription(entry) : kNoText;
}

const std::u16string& TrainedBase::Translation(int entry) const {
    return Holds(entry) ? lists_->Translation(entry) : kNoText;
}

int TrainedBase::Find(std::u16string_view word, std::u16string_view translation) const {
    for (int entry = 1; entry <= count_; ++entry)
        if (lists_->Word(entry) == word && lists_->Translation(entry) == translation) return entry;
    return 0;
}

}  // namespace qrv::kit
