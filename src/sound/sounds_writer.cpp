#include "sound/sounds_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/file_descriptor.h"
#include "sound/media_name.h"
#include "sound/sounds_folder.h"

namespace qrv::sound {

namespace {

// "cat.mp3", then "cat 2.mp3", "cat 3.mp3", ...: enough for every sound of a deck to share one name.
constexpr int kLastNumber = 10000;

std::string NumberedName(const std::string& name, int number) {
    if (number == 1) return name;
    const size_t dot = name.rfind('.');
    return name.substr(0, dot) + ' ' + std::to_string(number) + name.substr(dot);
}

enum class Existing { None, SameBytes, Other };

// A regular file holding exactly these bytes is the same sound; anything else of that name (another sound,
// a link, a folder) is left alone.
Existing WhatIsAt(const std::filesystem::path& file, std::string_view bytes) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) return errno == ENOENT ? Existing::None : Existing::Other;
    if (!S_ISREG(status.st_mode) || static_cast<uint64_t>(status.st_size) != bytes.size()) return Existing::Other;
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valid()) return Existing::Other;
    std::string held(bytes.size(), '\0');
    size_t done = 0;
    while (done < held.size()) {
        const ssize_t got = ::read(fd.Get(), held.data() + done, held.size() - done);
        if (got <= 0) return Existing::Other;
        done += static_cast<size_t>(got);
    }
    return held == bytes ? Existing::SameBytes : Existing::Other;
}

}  // namespace

SoundsWriter::SoundsWriter(std::filesystem::path base) : folder_(SoundsFolder(base)) {}

std::optional<std::string> SoundsWriter::MakeFolder() {
    if (folderReady_) return std::nullopt;
    struct stat status {};
    if (::lstat(folder_.c_str(), &status) != 0) {
        if (errno != ENOENT) return std::strerror(errno);
        if (::mkdir(folder_.c_str(), 0777) != 0 && errno != EEXIST) return std::strerror(errno);
        if (::lstat(folder_.c_str(), &status) != 0) return std::strerror(errno);
    }
    if (S_ISLNK(status.st_mode)) return std::strerror(ELOOP);
    if (!S_ISDIR(status.st_mode)) return std::strerror(ENOTDIR);
    folderReady_ = true;
    return std::nullopt;
}

SoundsWriter::Stored SoundsWriter::Store(std::string_view safeName, std::string_view bytes) {
    if (!IsSafeMediaName(safeName)) return {{}, std::strerror(EINVAL)};
    if (auto failed = MakeFolder()) return {{}, *failed};
    for (int number = 1; number <= kLastNumber; ++number) {
        const std::string name = NumberedName(std::string(safeName), number);
        if (!IsSafeMediaName(name)) break;
        const Existing existing = WhatIsAt(folder_ / name, bytes);
        if (existing == Existing::SameBytes) return {name, {}};
        if (existing == Existing::Other) continue;
        if (auto failed = WriteFileAtomically(folder_ / name, bytes, SymbolicLinks::Refuse)) return {{}, *failed};
        return {name, {}};
    }
    return {{}, std::strerror(EEXIST)};
}

void SoundsWriter::Tie(Side side, std::string word, std::string translation, std::string file) {
    added_.Tie({side, std::move(word), std::move(translation), std::move(file)});
}

std::optional<std::string> SoundsWriter::Finish() {
    if (added_.ties.empty()) return std::nullopt;
    if (auto failed = MakeFolder()) return failed;
    std::optional<SoundIndex> index = LoadSoundIndex(folder_);
    if (!index) return std::strerror(EACCES);
    for (SoundTie& tie : added_.ties) index->Tie(std::move(tie));
    added_ = {};
    return WriteFileAtomically(folder_ / kSoundIndexName, SoundIndexBytes(*index), SymbolicLinks::Refuse);
}

}  // namespace qrv::sound
