/*
 * Hands the write to the editor's atomic writer, passing its reason through unchanged.
 */
#include "spy/file_writer.h"

#include "editor/base_io.h"

namespace qrv::spy {

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    return editor::WriteFileAtomically(file, bytes);
}

}  // namespace qrv::spy
