#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "platform/file_descriptor.h"

namespace qrv {
namespace {

namespace fs = std::filesystem;

// The kernel's own limit on links followed in one path.
constexpr int kMaxLinkHops = 40;

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

std::string SystemReason(int error) {
    return std::strerror(error);
}

struct LinkTarget {
    fs::path file;
    int error = 0;
};

// The file at the end of a chain of symbolic links, whether or not it exists yet: writing there keeps
// the links. Anything that stops the walk but a loop is left for the write itself to report.
LinkTarget FollowLinks(fs::path file) {
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(file, error))) return {file};
        const fs::path next = fs::read_symlink(file, error);
        if (error) return {file, error.value()};
        file = next.is_absolute() ? next : FolderOf(file) / next;
    }
    return {file, ELOOP};
}

// Temporary files are ".<name>.<8 hex digits>.tmp" beside the file they replace.
constexpr size_t kTempDigits = 8;
constexpr std::string_view kTempSuffix = ".tmp";

std::string TempPrefix(const fs::path& target) {
    return "." + target.filename().string() + ".";
}

bool IsTempNameOf(std::string_view name, const std::string& prefix) {
    if (name.size() != prefix.size() + kTempDigits + kTempSuffix.size()) return false;
    if (!name.starts_with(prefix) || !name.ends_with(kTempSuffix)) return false;
    const std::string_view digits = name.substr(prefix.size(), kTempDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string RandomSuffix() {
    thread_local std::mt19937 generator{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string suffix(kTempDigits, '0');
    for (char& c : suffix) c = kDigits[generator() % 16];
    return suffix;
}

// A writer holds a lock on its temporary file while the file has a name; the lock dies with the writer,
// so a temporary file nobody holds is the leftover of a killed write.
bool LockedByALiveWriter(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

void RemoveIfAbandoned(const fs::path& candidate) {
    FileDescriptor fd(::open(candidate.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat info {};
    if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (!LockedByALiveWriter(fd.Get())) ::unlink(candidate.c_str());
}

// Leftovers of writes that were killed between naming their file and the rename (or, where the file
// system cannot create unnamed files, at any time during the write).
void RemoveAbandonedTempFiles(const fs::path& target) {
    const std::string prefix = TempPrefix(target);
    std::error_code error;
    for (fs::directory_iterator it(FolderOf(target), error), end; !error && it != end; it.increment(error)) {
        if (IsTempNameOf(it->path().filename().string(), prefix)) RemoveIfAbandoned(it->path());
    }
}

// The new content beside the target, renamed over it in the end. It is created without a name where the
// file system allows (O_TMPFILE), so a kill while it is written leaves nothing; it is named only for the
// rename, locked all along so that the next write can tell a dead writer's file from a live one's.
class TempFile {
public:
    explicit TempFile(const fs::path& target) : folder_(FolderOf(target)), prefix_(TempPrefix(target)) {
        // Mode 0666 so that a new file gets the usual permissions under the umask.
        fd_.Reset(::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (!fd_.Valid()) CreateNamed();
        if (!fd_.Valid() || ::flock(fd_.Get(), LOCK_EX) != 0) Fail();
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (!path_.empty() && !renamed_) ::unlink(path_.c_str());
    }

    // The errno of the step that failed; 0 while all went well.
    int Error() const { return error_; }

    bool Write(std::string_view bytes) {
        while (!bytes.empty() && !error_) {
            const ssize_t written = ::write(fd_.Get(), bytes.data(), bytes.size());
            if (written > 0) {
                bytes.remove_prefix(static_cast<size_t>(written));
            } else if (written == 0) {
                error_ = EIO;
            } else if (errno != EINTR) {
                Fail();
            }
        }
        return !error_;
    }

    // Owner first: changing the owner may clear mode bits. Only root may give a file away, so the writer
    // becomes the owner when that fails.
    bool TakeOwnerAndMode(const struct stat& original) {
        [[maybe_unused]] const bool ownerKept = ::fchown(fd_.Get(), original.st_uid, original.st_gid) == 0;
        return Check(::fchmod(fd_.Get(), original.st_mode & 07777) == 0);
    }

    bool Sync() { return Check(::fsync(fd_.Get()) == 0); }

    bool RenameOver(const fs::path& target) {
        if (path_.empty() && !GiveName()) return false;
        renamed_ = Check(::rename(path_.c_str(), target.c_str()) == 0);
        return renamed_;
    }

    // Closing only after the rename keeps the lock until the name is gone.
    bool Close() { return Check(fd_.Close()); }

private:
    bool Check(bool ok) {
        if (!ok && !error_) Fail();
        return ok;
    }
    void Fail() { error_ = errno ? errno : EIO; }

    // Where the file system cannot create a file without a name.
    void CreateNamed() {
        for (int attempt = 0; attempt < 16 && !fd_.Valid(); ++attempt) {
            path_ = folder_ / (prefix_ + RandomSuffix() + std::string(kTempSuffix));
            fd_.Reset(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (!fd_.Valid() && errno != EEXIST) break;
        }
        if (!fd_.Valid()) path_.clear();
    }

    bool GiveName() {
        const std::string procPath = "/proc/self/fd/" + std::to_string(fd_.Get());
        for (int attempt = 0; attempt < 16; ++attempt) {
            const fs::path name = folder_ / (prefix_ + RandomSuffix() + std::string(kTempSuffix));
            // The /proc path needs no privilege; AT_EMPTY_PATH works without /proc but needs one.
            if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
                ::linkat(fd_.Get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
                path_ = name;
                return true;
            }
            if (errno != EEXIST) break;
        }
        Fail();
        return false;
    }

    FileDescriptor fd_;
    fs::path folder_;
    std::string prefix_;
    fs::path path_;  // empty while the file has no name
    bool renamed_ = false;
    int error_ = 0;
};

// Makes the rename itself survive a crash; a failure here loses nothing already written.
void SyncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) ::fsync(fd.Get());
}

int WhyNotWritable(const fs::path& file) {
    return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// Why the existing file cannot be replaced, or nothing.
std::optional<std::string> WhyNotReplaceable(const fs::path& target, const struct stat& original) {
    if (S_ISDIR(original.st_mode)) return SystemReason(EISDIR);
    // A pipe or a device is no file to replace, and renaming over it would take it away.
    if (!S_ISREG(original.st_mode)) return "it is not a regular file";
    // A rename would replace a read-only file without complaint; the user made it read-only on purpose.
    if (const int error = WhyNotWritable(target)) return SystemReason(error);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const fs::path& file, std::string_view bytes, SymbolicLinks links) {
    // Refused, the file itself is written: the rename replaces whatever the name holds by then, never a
    // link's target.
    std::error_code linkError;
    const bool isLink = fs::is_symlink(fs::symlink_status(file, linkError));
    if (links == SymbolicLinks::Refuse && isLink) return "it is a symbolic link";
    const LinkTarget target = isLink ? FollowLinks(file) : LinkTarget{file};
    if (target.error) return SystemReason(target.error);
    struct stat original {};
    const bool exists = ::stat(target.file.c_str(), &original) == 0;
    if (!exists && errno != ENOENT) return SystemReason(errno);
    if (exists) {
        if (auto refusal = WhyNotReplaceable(target.file, original)) return refusal;
    }
    RemoveAbandonedTempFiles(target.file);
    TempFile temp(target.file);
    const bool done = !temp.Error() && temp.Write(bytes) && (!exists || temp.TakeOwnerAndMode(original)) &&
                      temp.Sync() && temp.RenameOver(target.file) && temp.Close();
    if (!done) return SystemReason(temp.Error());
    SyncFolder(FolderOf(target.file));
    return std::nullopt;
}

}  // namespace qrv
