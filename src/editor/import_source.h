#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

#include "editor/source_table.h"

namespace qrv::editor {

enum class SourceFormat { Delimited, AnkiText, Kvtml, AnkiPackage, NotAPackage, NotText };

// The format the content shows; the file name only tells a package that is not one ("words.apkg" holding
// text) from text.
SourceFormat RecogniseFormat(std::string_view bytes, const std::filesystem::path& name);

// Any file the editor imports as a table of text. CSV and TSV are read with the guessed delimiter, and a
// header row (`headerRow`, else guessed) names the columns. Fields that are HTML (an Anki deck's, a text
// file's marked "#html:true") are text. `error` says in one line why nothing can be read.
SourceTable ReadSource(std::string_view bytes, const std::filesystem::path& name,
                       std::optional<bool> headerRow = std::nullopt);

}  // namespace qrv::editor
