#include "sound/sound_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/escaped_field.h"
#include "platform/file_descriptor.h"
#include "sound/media_name.h"
#include "sound/sound_limits.h"
#include "sound/sounds_folder.h"

namespace qrv::sound {

namespace {

// Two ties a line, each side of 300 entries of 300 parts: far beyond any deck's index.
constexpr off_t kLargestIndex = 64 << 20;

constexpr std::string_view kWordSide = "word";
constexpr std::string_view kTranslationSide = "translation";
constexpr std::string_view kHeader = "# side\tword\ttranslation\tfile";

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

std::optional<SoundTie> TieOf(std::string_view line) {
    const std::vector<std::string_view> fields = SplitTabs(line);
    if (fields.size() != 4) return std::nullopt;
    SoundTie tie;
    if (fields[0] == kWordSide)
        tie.side = Side::Word;
    else if (fields[0] == kTranslationSide)
        tie.side = Side::Translation;
    else
        return std::nullopt;
    auto word = UnescapeField(fields[1]), translation = UnescapeField(fields[2]), file = UnescapeField(fields[3]);
    if (!word || !translation || !file || !IsSafeMediaName(*file)) return std::nullopt;
    tie.word = std::move(*word);
    tie.translation = std::move(*translation);
    tie.file = std::move(*file);
    return tie;
}

std::string LineOf(const SoundTie& tie) {
    return std::string(tie.side == Side::Word ? kWordSide : kTranslationSide) + '\t' + EscapeField(tie.word) + '\t' +
           EscapeField(tie.translation) + '\t' + EscapeField(tie.file);
}

bool SameEntry(const SoundTie& tie, Side side, std::string_view word, std::string_view translation) {
    return tie.side == side && tie.word == word && tie.translation == translation;
}

bool IsRealFolder(const std::filesystem::path& folder) {
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The bytes of a regular file that is no link and no larger than `largest`; nothing otherwise.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, off_t largest) {
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!fd.Valid() || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > largest)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(status.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace

const SoundTie* SoundIndex::Find(Side side, std::string_view word, std::string_view translation) const {
    const auto found = std::find_if(ties.begin(), ties.end(),
                                    [&](const SoundTie& tie) { return SameEntry(tie, side, word, translation); });
    return found == ties.end() ? nullptr : &*found;
}

void SoundIndex::Tie(SoundTie tie) {
    const auto found = std::find_if(ties.begin(), ties.end(), [&](const SoundTie& old) {
        return SameEntry(old, tie.side, tie.word, tie.translation);
    });
    if (found != ties.end())
        *found = std::move(tie);
    else
        ties.push_back(std::move(tie));
}

SoundIndex ParseSoundIndex(std::string_view bytes) {
    SoundIndex index;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        const std::string_view raw = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        std::string_view line = raw;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line == kHeader) continue;
        std::optional<SoundTie> tie = line.starts_with('#') ? std::nullopt : TieOf(line);
        if (tie)
            index.ties.push_back(std::move(*tie));
        else
            index.otherLines.emplace_back(raw);  // with its line end as it was, so that it reads back the same
    }
    return index;
}

std::string SoundIndexBytes(const SoundIndex& index) {
    std::string bytes = std::string(kHeader) + '\n';
    for (const SoundTie& tie : index.ties) bytes += LineOf(tie) + '\n';
    for (const std::string& line : index.otherLines) bytes += line + '\n';
    return bytes;
}

std::optional<SoundIndex> LoadSoundIndex(const std::filesystem::path& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) return errno == ENOENT ? std::optional(SoundIndex{}) : std::nullopt;
    if (!S_ISDIR(status.st_mode)) return std::nullopt;
    const std::filesystem::path file = folder / kSoundIndexName;
    if (::lstat(file.c_str(), &status) != 0) return errno == ENOENT ? std::optional(SoundIndex{}) : std::nullopt;
    const std::optional<std::string> bytes = ReadRegularFile(file, kLargestIndex);
    if (!bytes) return std::nullopt;
    return ParseSoundIndex(*bytes);
}

SoundIndex ReadSoundIndex(const std::filesystem::path& folder) {
    return LoadSoundIndex(folder).value_or(SoundIndex{});
}

std::optional<std::filesystem::path> TiedSound(const std::filesystem::path& folder, const SoundIndex& index, Side side,
                                               std::string_view word, std::string_view translation) {
    const SoundTie* tie = index.Find(side, word, translation);
    if (!tie || !IsSafeMediaName(tie->file) || !IsRealFolder(folder)) return std::nullopt;
    const std::filesystem::path file = folder / tie->file;
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    if (static_cast<uint64_t>(status.st_size) > kLargestSound) return std::nullopt;
    return file;
}

}  // namespace qrv::sound
