/*
 * Splits an import's entries into bases the trainer can read whole, and writes them. PartPaths
 * chooses the file names from the entry count alone. WriteBaseParts walks those paths in order,
 * asks the caller's slice for each part's range, serialises it and writes it atomically. The first
 * failing write removes the parts already written.
 */
#include "editor/base_parts.h"

#include "editor/base_io.h"
#include "platform/atomic_file.h"
#include "training/base_file.h"

namespace qrv::editor {

namespace {

constexpr size_t kPartEntries = static_cast<size_t>(kTrainerEntries);

}  // namespace

std::vector<std::filesystem::path> PartPaths(const std::filesystem::path& output, size_t entries) {
    if (entries <= kPartEntries) return {output};
    std::vector<std::filesystem::path> parts;
    // Ceiling division: 301 entries give (301 + 299) / 300 = 2 parts, 600 give 2 and 601 give 3.
    const size_t count = (entries + kPartEntries - 1) / kPartEntries;
    for (size_t part = 1; part <= count; ++part) {
        std::filesystem::path name = output;
        // The directory and extension stay; the part number follows a space in the stem, so
        // "words.qrv" becomes "words 1.qrv", "words 2.qrv".
        name.replace_filename(output.stem().string() + " " + std::to_string(part) + output.extension().string());
        parts.push_back(std::move(name));
    }
    return parts;
}

WrittenParts WriteBaseParts(const std::filesystem::path& output, size_t count, const EntrySlice& slice) {
    WrittenParts written;
    const std::vector<std::filesystem::path> paths = PartPaths(output, count);
    for (size_t part = 0; part < paths.size(); ++part) {
        const std::string bytes =
            SerializeBase(BaseCells(slice(part * kPartEntries, std::min(count, (part + 1) * kPartEntries))));
        if (const auto failure = WriteFileAtomically(paths[part], bytes)) {
            written.failed = paths[part];
            written.reason = *failure;
            std::error_code ignored;
            // Removal errors are ignored and parts is cleared, so the failure reported is the
            // write's own.
            for (const std::filesystem::path& done : written.parts) std::filesystem::remove(done, ignored);
            written.parts.clear();
            break;
        }
        written.parts.push_back(paths[part]);
    }
    return written;
}

}  // namespace qrv::editor
