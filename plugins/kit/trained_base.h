#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kit/base_entries.h"

namespace qrv::kit {

// A base as the trainer reads it, read afresh from its file: its entries numbered from 1, at most 300, up to the
// first empty one.
class TrainedBase {
public:
    // A file that cannot be read, or is no word base, has no entries.
    explicit TrainedBase(const std::filesystem::path& file);

    int Count() const { return static_cast<int>(entries_.size()); }
    // Empty outside 1..Count().
    const std::u16string& Word(int entry) const;
    const std::u16string& Transcription(int entry) const;
    const std::u16string& Translation(int entry) const;
    // The number of the first entry with this word and translation, or 0.
    int Find(std::u16string_view word, std::u16string_view translation) const;

private:
    bool Holds(int entry) const { return entry >= 1 && entry <= Count(); }
    const BaseEntry& At(int entry) const { return entries_[static_cast<size_t>(entry) - 1]; }

    std::vector<BaseEntry> entries_;
};

}  // namespace qrv::kit
