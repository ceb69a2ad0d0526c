#include "sound/sounds_folder.h"

namespace qrv::sound {

std::filesystem::path SoundsFolder(const std::filesystem::path& base) {
    std::filesystem::path name = base.filename();
    if (name.extension() == ".qrv") name.replace_extension();
    return base.parent_path() / (name.string() + " - sounds");
}

}  // namespace qrv::sound
