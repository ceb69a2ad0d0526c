#include "editor/base_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/text.h"
#include "training/base_file.h"

namespace qrv::editor {

namespace {

std::string SystemReason(int error) {
    return std::strerror(error);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    int Get() const { return fd_; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    bool Valid() const { return fd_ >= 0; }
    bool Close() {
        const bool closed = fd_ < 0 || ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }

private:
    int fd_;
};

std::string RandomSuffix() {
    static std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 8; ++i) suffix += kDigits[generator() % 36];
    return suffix;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0)
            bytes.remove_prefix(static_cast<size_t>(written));
        else if (written == 0 || errno != EINTR)
            return false;
    }
    return true;
}

// The temporary file next to the target; removed unless renamed over it.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) {
        const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
        for (int attempt = 0; attempt < 16 && !fd_.Valid(); ++attempt) {
            path_ = folder / ("." + target.filename().string() + "." + RandomSuffix() + ".tmp");
            // 0666 under the umask: a new base gets the user's usual permissions.
            fd_.Reset(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (!fd_.Valid() && errno != EEXIST) break;
        }
        error_ = fd_.Valid() ? 0 : errno;
        created_ = fd_.Valid();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        fd_.Close();
        if (created_ && !renamed_) ::unlink(path_.c_str());
    }

    int Error() const { return error_; }

    bool Fill(std::string_view bytes, const struct stat* original) {
        return Check(WriteAll(fd_.Get(), bytes)) && (!original || Check(KeepOwnerAndMode(*original))) &&
               Check(::fsync(fd_.Get()) == 0) && Check(fd_.Close());
    }

    bool RenameOver(const std::filesystem::path& target) {
        renamed_ = Check(::rename(path_.c_str(), target.c_str()) == 0);
        return renamed_;
    }

private:
    // Owner first: changing the owner may clear mode bits. Only root may give a file away, so a changed
    // owner is kept when that fails.
    bool KeepOwnerAndMode(const struct stat& original) {
        [[maybe_unused]] const bool ownerKept = ::fchown(fd_.Get(), original.st_uid, original.st_gid) == 0;
        return ::fchmod(fd_.Get(), original.st_mode & 07777) == 0;
    }
    bool Check(bool done) {
        if (!done && error_ == 0) error_ = errno ? errno : EIO;
        return done;
    }

    Descriptor fd_{-1};
    std::filesystem::path path_;
    int error_ = 0;
    bool created_ = false;
    bool renamed_ = false;
};

// Makes the rename itself survive a crash; failing here loses nothing already written.
void SyncFolder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) ::fsync(fd.Get());
}

}  // namespace

FileContents ReadWholeFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    FileContents result;
    // Non-blocking, so that a named pipe given as a file cannot hang the editor.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!fd.Valid() || ::fstat(fd.Get(), &status) != 0) {
        result.problem = LoadProblem::Unreadable;
        result.reason = SystemReason(errno);
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.problem = LoadProblem::NotAFile;
        return result;
    }
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        result.problem = LoadProblem::TooLarge;
        return result;
    }
    result.data.reserve(static_cast<size_t>(status.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result.problem = LoadProblem::Unreadable;
            result.reason = SystemReason(errno);
            return result;
        }
        result.data.append(chunk, static_cast<size_t>(got));
        if (result.data.size() > maxBytes) {  // the file grew while being read
            result.problem = LoadProblem::TooLarge;
            return result;
        }
    }
    return result;
}

LoadedBase ReadBaseData(std::string_view data) {
    LoadedBase result;
    if (data.find('\0') != std::string_view::npos) {
        result.problem = LoadProblem::Binary;
        return result;
    }
    for (DecodedBaseEntry& read : ReadAllBaseEntries(data)) {
        Entry entry;
        entry.cells = {std::move(read.word), std::move(read.transcription), std::move(read.translation)};
        entry.undecodable = read.undecodable;
        for (bool bad : read.undecodable) result.undecodableLines += bad ? 1 : 0;
        result.entries.push_back(std::move(entry));
    }
    const int64_t linesRead = 3 * (static_cast<int64_t>(result.entries.size()) + 1);
    result.linesNotLoaded = std::max<int64_t>(0, CountBaseLines(data) - linesRead);
    return result;
}

LoadedBase LoadBaseFile(const std::filesystem::path& file) {
    FileContents contents = ReadWholeFile(file, kMaxBaseBytes);
    if (contents.problem == LoadProblem::None) return ReadBaseData(contents.data);
    LoadedBase failed;
    failed.problem = contents.problem;
    failed.reason = std::move(contents.reason);
    return failed;
}

std::string SerializeBase(const std::vector<Entry>& entries) {
    std::string bytes;
    for (const Entry& entry : entries) {
        if (entry.IsEmpty()) continue;
        for (const std::u16string& cell : entry.cells) {
            bytes += ToStore(cell);
            bytes += "\r\n";
        }
    }
    return bytes;
}

SaveCheck CheckBeforeSave(const std::vector<Entry>& entries) {
    SaveCheck check;
    for (const Entry& entry : entries) {
        if (entry.IsEmpty())
            ++check.emptyEntries;
        else
            ++check.entriesWritten;
        if (entry.IsIncomplete()) ++check.incompleteEntries;
        for (bool undecodable : entry.undecodable) check.undecodableCells += undecodable ? 1 : 0;
    }
    return check;
}

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    struct stat original {};
    const bool exists = ::stat(file.c_str(), &original) == 0;
    // A rename would replace a read-only file without complaint; the user made it read-only on purpose.
    if (exists && ::access(file.c_str(), W_OK) != 0) return SystemReason(errno);
    if (exists && !S_ISREG(original.st_mode)) return SystemReason(EISDIR);
    TemporaryFile temp(file);
    if (temp.Error()) return SystemReason(temp.Error());
    if (!temp.Fill(bytes, exists ? &original : nullptr) || !temp.RenameOver(file)) return SystemReason(temp.Error());
    SyncFolder(file);
    return std::nullopt;
}

}  // namespace qrv::editor
