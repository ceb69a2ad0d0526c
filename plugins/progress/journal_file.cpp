#include "progress/journal_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

namespace qrv::progress {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Closes the file it holds when it goes.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

std::string Reason(int error) {
    return std::strerror(error);
}

// A FIFO or a device would block or swallow the journal; only a regular file is one.
std::optional<std::string> RegularFileSize(int fd, off_t& size) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return Reason(errno);
    if (S_ISDIR(status.st_mode)) return Reason(EISDIR);
    if (!S_ISREG(status.st_mode)) return std::string("Not a regular file");
    size = status.st_size;
    return std::nullopt;
}

std::optional<std::string> ReadAt(int fd, off_t offset, std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Reason(errno);
        if (got == 0) break;  // the file shrank meanwhile
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return std::nullopt;
}

std::optional<std::string> WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return Reason(written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return std::nullopt;
}

// What goes before a new line: the header in an empty file, a line feed after a torn last line.
std::optional<std::string> Lead(int fd, off_t size, std::string& lead) {
    if (size == 0) {
        lead = kJournalHeader;
        return std::nullopt;
    }
    std::string last(1, '\0');
    if (auto failure = ReadAt(fd, size - 1, last)) return failure;
    if (last != "\n") lead = "\n";
    return std::nullopt;
}

class BaseIndex {
public:
    explicit BaseIndex(std::vector<std::string>& bases) : bases_(bases) {}
    uint32_t Of(std::string&& base) {
        const auto [at, added] = index_.try_emplace(base, static_cast<uint32_t>(bases_.size()));
        if (added) bases_.push_back(std::move(base));
        return at->second;
    }

private:
    std::vector<std::string>& bases_;
    std::unordered_map<std::string, uint32_t> index_;
};

}  // namespace

Journal ParseJournal(std::string_view text) {
    Journal journal;
    BaseIndex bases(journal.bases);
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    const std::string_view header = kJournalHeader.substr(0, kJournalHeader.size() - 1);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            ++journal.unreadLines;  // torn
            break;
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line == header) continue;
        auto parsed = ParseJournalLine(line);
        if (!parsed) {
            ++journal.unreadLines;
            continue;
        }
        const auto finished = ParseLocalIsoTime(parsed->finished);
        journal.passes.push_back({*finished, bases.Of(std::move(parsed->base)), parsed->figures});
    }
    return journal;
}

JournalReading ReadJournal(const std::filesystem::path& file, size_t limit) {
    const OpenFile journal(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (journal.Get() < 0) {
        if (errno == ENOENT) return {};
        return {{}, Reason(errno)};
    }
    off_t size = 0;
    if (auto failure = RegularFileSize(journal.Get(), size)) return {{}, failure};
    const off_t start = size > off_t(limit) ? size - off_t(limit) : 0;
    std::string bytes(static_cast<size_t>(size - start), '\0');
    if (auto failure = ReadAt(journal.Get(), start, bytes)) return {{}, failure};
    std::string_view text = bytes;
    if (start > 0) text.remove_prefix(std::min(text.size(), text.find('\n') + 1));  // the line cut in two
    return {ParseJournal(text), std::nullopt};
}

std::optional<std::string> AppendToJournal(const std::filesystem::path& file, const JournalLine& line) {
    const OpenFile journal(::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644));
    if (journal.Get() < 0) return Reason(errno);
    const int fd = journal.Get();
    off_t size = 0;
    if (auto failure = RegularFileSize(fd, size)) return failure;
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) return Reason(errno);
    if (auto failure = RegularFileSize(fd, size)) return failure;  // as it stands now that it is ours
    std::string bytes;
    if (auto failure = Lead(fd, size, bytes)) return failure;
    bytes += FormatJournalLine(line);
    if (auto failure = WriteAll(fd, bytes)) return failure;
    if (::fdatasync(fd) != 0) return Reason(errno);
    return std::nullopt;
}

}  // namespace qrv::progress
