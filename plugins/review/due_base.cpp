#include "review/due_base.h"

#include <system_error>

#include "kit/companion_base.h"

namespace qrv::review {

std::filesystem::path DueBasePath(const std::filesystem::path& base) {
    return kit::CompanionBase(base, kit::kDueSuffix);
}

std::string DueBaseBytes(const std::vector<DecodedBaseEntry>& entries) {
    std::vector<BaseEntryCells> cells;
    cells.reserve(entries.size());
    for (const DecodedBaseEntry& entry : entries) cells.push_back({entry.word, entry.transcription, entry.translation});
    return SerializeBase(cells);
}

std::optional<std::vector<DecodedBaseEntry>> ReadBaseEntriesOf(const std::filesystem::path& base) {
    try {
        const BaseFileBytes file = ReadBaseFile(base.string());
        if (file.problem != BaseFileProblem::None) return std::nullopt;
        return ReadAllBaseEntries(file.bytes);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

}  // namespace qrv::review
