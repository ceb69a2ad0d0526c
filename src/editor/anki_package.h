#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/read_failure.h"
#include "editor/source_table.h"

namespace qrv::editor {

// A zip archive's first bytes: a local file header, or the end record of an empty archive.
bool LooksLikeZip(std::string_view bytes);

// How far a package's collection may unpack, its zip entry and, for the newest layout, its zstd content
// each; a package declaring more is refused before anything is inflated, and inflating stops past it when
// the declared size lies. Far above any real deck, far below the machine's memory. A media file has a limit
// of its own.
struct AnkiLimits {
    uint64_t collectionBytes = uint64_t{512} << 20;
    uint64_t mediaFileBytes = uint64_t{64} << 20;
};

// An .apkg or .colpkg in memory: the notes of its newest collection (collection.anki21b, .anki21 or
// .anki2) as ReadAnkiCollection gives them; media and scheduling are left behind. The collection is read in
// memory, taking no more than its own size; no file is written.
SourceTable ReadAnkiPackage(std::string_view bytes, const AnkiLimits& limits = {});

// A media file of a package by the name its notes give it ([sound:name]), in every layout: the media map
// (JSON, or the newest layout's compressed list) names its zip entry. Empty bytes and no failure: the package
// has no file of that name.
struct AnkiMedia {
    std::string bytes;
    ReadFailure failure;
};
AnkiMedia ReadAnkiMedia(std::string_view package, std::string_view name, const AnkiLimits& limits = {});

}  // namespace qrv::editor
