#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::kit {

// One entry of a word base.
struct BaseEntry {
    std::u16string word, transcription, translation;
};
bool operator==(const BaseEntry& a, const BaseEntry& b);
bool operator!=(const BaseEntry& a, const BaseEntry& b);

// The entries the trainer takes from a base file's bytes: at most 300, up to the first whose three lines are
// all empty. A line that is not valid UTF-8 reads as empty.
std::vector<BaseEntry> TrainedEntries(std::string_view bytes);

// The same, read from a file; nothing when it cannot be read or is no word base (a folder, a binary file,
// one far too large for a base).
std::optional<std::vector<BaseEntry>> ReadTrainedEntries(const std::filesystem::path& file);

// Every entry up to the first empty one, also beyond the 300 the trainer takes, for copying a base whole;
// nothing as for ReadTrainedEntries.
std::optional<std::vector<BaseEntry>> ReadAllEntries(const std::filesystem::path& file);

// A base file as the program's editor writes it: UTF-8 without BOM, three lines an entry, each ending in
// CR LF. Entries whose three texts are empty are left out, since one would end the base there.
std::string BaseBytes(const std::vector<BaseEntry>& entries);

}  // namespace qrv::kit
