#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace qrv::kit {

// Which text of an entry a sound says.
enum class SoundSide { Word, Translation };

// The sounds of a base: the recordings in the folder "<base name> - sounds" beside it, each tied to an
// entry's word or translation by the folder's index (an import of a deck with sounds makes both). Only a
// regular file of that folder is ever named; a link, or a name reaching outside it, is not.
class EntrySounds {
public:
    EntrySounds();                                            // none
    explicit EntrySounds(const std::filesystem::path& base);  // reads the index once
    ~EntrySounds();

    // The recording of that side of the entry; nothing when it has none, or it is gone.
    std::optional<std::filesystem::path> Find(SoundSide side, std::u16string_view word,
                                              std::u16string_view translation) const;

private:
    struct Index;
    std::filesystem::path folder_;
    std::shared_ptr<const Index> index_;
};

// The folder a base's sounds lie in.
std::filesystem::path SoundsFolderOf(const std::filesystem::path& base);

}  // namespace qrv::kit
