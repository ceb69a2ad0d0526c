#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::sound {

// Which text of an entry a sound says.
enum class Side { Word, Translation };

// A sound tied to an entry by the entry's word and translation (UTF-8), so that reordering the base, or
// editing or removing other entries, keeps the tie.
struct SoundTie {
    Side side = Side::Word;
    std::string word, translation;
    std::string file;  // a name in the sounds folder
    bool operator==(const SoundTie&) const = default;
};

// The index file of a sounds folder: UTF-8 text, a line a tie, its fields "word" or "translation", the
// entry's word, its translation and the file name, separated by tabs and escaped as the program's own files
// are. A line starting with "#" is a comment.
struct SoundIndex {
    std::vector<SoundTie> ties;
    // Every line that is no tie (comments, damaged or unknown lines), kept so that writing the index back
    // loses nothing a learner or a later program wrote.
    std::vector<std::string> otherLines;

    // The tie of that side of an entry; null when it has none.
    const SoundTie* Find(Side side, std::string_view word, std::string_view translation) const;
    bool operator==(const SoundIndex&) const = default;

    // Ties the file to that side of an entry, in place of the file tied before.
    void Tie(SoundTie tie);
};

// Reading is tolerant: a line that is not a whole tie is kept aside, never a failure.
SoundIndex ParseSoundIndex(std::string_view bytes);
std::string SoundIndexBytes(const SoundIndex& index);

// The index of a sounds folder to add to: empty when the folder or the index is missing; nothing when an
// index is there but cannot be read (a symbolic link, no regular file, unreadable, far larger than any
// deck's index), so that it is never replaced by a shorter one.
std::optional<SoundIndex> LoadSoundIndex(const std::filesystem::path& folder);
// The same for playing: every index that cannot be read is empty.
SoundIndex ReadSoundIndex(const std::filesystem::path& folder);

// The file tied to that side of an entry, while it is a regular file of the folder under a safe name (no
// link, nothing outside the folder) no larger than a sound may be; else nothing.
std::optional<std::filesystem::path> TiedSound(const std::filesystem::path& folder, const SoundIndex& index, Side side,
                                               std::string_view word, std::string_view translation);

}  // namespace qrv::sound
