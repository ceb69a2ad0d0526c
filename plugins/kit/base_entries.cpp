#include "kit/base_entries.h"

#include <exception>

#include "training/base_file.h"

namespace qrv::kit {

namespace {

// The deciding start of a base file; nothing when it holds no base.
std::optional<std::string> BaseBytesOf(const std::filesystem::path& file) {
    try {
        BaseFileBytes read = ReadBaseFile(file.string());
        if (read.problem != BaseFileProblem::None) return std::nullopt;
        return std::move(read.bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

bool operator==(const BaseEntry& a, const BaseEntry& b) {
    return a.word == b.word && a.transcription == b.transcription && a.translation == b.translation;
}

bool operator!=(const BaseEntry& a, const BaseEntry& b) {
    return !(a == b);
}

std::vector<BaseEntry> TrainedEntries(std::string_view bytes) {
    BaseLists lists;
    const int count = ReadBaseEntries(bytes, lists).entriesRead;
    std::vector<BaseEntry> entries;
    entries.reserve(count);
    for (int slot = 1; slot <= count; ++slot)
        entries.push_back({lists.Word(slot), lists.Transcription(slot), lists.Translation(slot)});
    return entries;
}

std::optional<std::vector<BaseEntry>> ReadTrainedEntries(const std::filesystem::path& file) {
    const auto bytes = BaseBytesOf(file);
    if (!bytes) return std::nullopt;
    return TrainedEntries(*bytes);
}

std::optional<std::vector<BaseEntry>> ReadAllEntries(const std::filesystem::path& file) {
    const auto bytes = BaseBytesOf(file);
    if (!bytes) return std::nullopt;
    std::vector<BaseEntry> entries;
    for (DecodedBaseEntry& entry : ReadAllBaseEntries(*bytes))
        entries.push_back({std::move(entry.word), std::move(entry.transcription), std::move(entry.translation)});
    return entries;
}

std::string BaseBytes(const std::vector<BaseEntry>& entries) {
    std::vector<BaseEntryCells> cells;
    cells.reserve(entries.size());
    for (const BaseEntry& entry : entries) cells.push_back({entry.word, entry.transcription, entry.translation});
    return SerializeBase(cells);
}

}  // namespace qrv::kit
