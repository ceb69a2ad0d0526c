#include "kit/atomic_file.h"

#include "platform/atomic_file.h"

namespace qrv::kit {

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    return qrv::WriteFileAtomically(file, bytes);
}

}  // namespace qrv::kit
