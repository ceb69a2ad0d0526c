#include "review/due_base.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "kit/companion_base.h"

namespace qrv::review {

namespace {

// 300 entries of three lines with room for long ones.
constexpr std::uintmax_t kLargestDueBase = 4u << 20;

}  // namespace

std::filesystem::path DueBasePath(const std::filesystem::path& base) {
    return kit::CompanionBase(base, " - due");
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

std::optional<std::string> ReadSmallFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || std::filesystem::file_size(file, error) > kLargestDueBase ||
        error)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace qrv::review
