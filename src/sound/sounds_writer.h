#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "sound/sound_index.h"

namespace qrv::sound {

// Fills a base's sounds folder: each sound written once, through the program's atomic file writer and never
// through a symbolic link, and its ties added to the folder's index. A file already there is never
// replaced: a sound of the same bytes is taken as it is, a different one gets a name of its own ("cat 2.mp3").
// Nothing is written anywhere but in the folder, and the folder itself is never reached through a link.
class SoundsWriter {
public:
    explicit SoundsWriter(std::filesystem::path base);

    struct Stored {
        std::string name;    // the file name it is kept under, when stored
        std::string reason;  // the system's words (or why the folder cannot be used), when not
    };
    // Stores a sound under a safe media name (see SafeMediaName).
    Stored Store(std::string_view safeName, std::string_view bytes);
    // Ties a stored file to that side of an entry, once Finish writes the index.
    void Tie(Side side, std::string word, std::string translation, std::string file);
    // Writes the index with the new ties, keeping every line it held; the reason when it cannot. Writes
    // nothing when nothing was tied.
    std::optional<std::string> Finish();

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::optional<std::string> MakeFolder();
    std::optional<std::string> Place(const std::string& name, std::string_view bytes, bool& taken);

    std::filesystem::path folder_;
    bool folderReady_ = false;
    SoundIndex added_;
};

}  // namespace qrv::sound
