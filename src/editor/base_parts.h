#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/entry_table.h"

namespace qrv::editor {

// Where an import of `entries` entries goes: `output` itself while the trainer reads them all, else parts of
// at most 300 entries named "<name> 1.qrv", "<name> 2.qrv", ... beside it.
std::vector<std::filesystem::path> PartPaths(const std::filesystem::path& output, size_t entries);

struct WrittenParts {
    std::vector<std::filesystem::path> parts;  // written, in order; none after a failure
    std::filesystem::path failed;              // the base that could not be written
    std::string reason;                        // why, in the system's words
};

// Writes `count` entries as bases at PartPaths, each replaced atomically; `slice` gives the entries from
// `first` up to `last` as each part is written. A failure removes the bases written before it, so that all of
// them are there or none.
using EntrySlice = std::function<std::vector<Entry>(size_t first, size_t last)>;
WrittenParts WriteBaseParts(const std::filesystem::path& output, size_t count, const EntrySlice& slice);

}  // namespace qrv::editor
