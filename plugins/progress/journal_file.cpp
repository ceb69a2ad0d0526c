#include "progress/journal_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// The journal is the plug-in's own file: never one a link leads to.
std::string OpenFailure(int error) {
    return error == ELOOP ? std::string("it is a symbolic link") : Reason(error);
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

struct TransparentHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

// Takes a journal's lines one by one, without copying any but each base's first.
class JournalBuilder {
public:
    void Reserve(size_t bytes) { journal_.passes.reserve(bytes / kShortestLine); }

    void Line(std::string_view line) {
        if (first_ && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
        first_ = false;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line == kHeaderLine) return;
        const auto pass = ParseJournalLineView(line);
        if (!pass) {
            ++journal_.unreadLines;
            return;
        }
        journal_.passes.push_back({pass->finished, BaseOf(pass->escapedBase), pass->figures});
    }
    void Torn() { ++journal_.unreadLines; }
    Journal Take() { return std::move(journal_); }

private:
    static constexpr size_t kShortestLine = 64;  // a time, a short path and small numbers
    static constexpr std::string_view kHeaderLine = kJournalHeader.substr(0, kJournalHeader.size() - 1);

    uint32_t BaseOf(std::string_view escaped) {
        std::string_view path = escaped;
        if (escaped.find('\\') != std::string_view::npos) {
            unescaped_ = *UnescapeField(escaped);
            path = unescaped_;
        }
        if (const auto known = index_.find(path); known != index_.end()) return known->second;
        const auto number = static_cast<uint32_t>(journal_.bases.size());
        journal_.bases.emplace_back(path);
        index_.emplace(journal_.bases.back(), number);
        return number;
    }

    Journal journal_;
    std::unordered_map<std::string, uint32_t, TransparentHash, std::equal_to<>> index_;
    std::string unescaped_;
    bool first_ = true;
};

// Feeds the builder the lines of the file from `start` on, a piece at a time so that a long journal
// needs little memory. Reading from the middle, the line cut in two is skipped.
std::optional<std::string> ReadLines(int fd, off_t start, off_t size, JournalBuilder& builder) {
    constexpr size_t kPiece = size_t{1} << 20;
    std::string piece(kPiece, '\0'), carried;
    bool skipping = start > 0;
    for (off_t at = start; at < size;) {
        piece.resize(static_cast<size_t>(std::min<off_t>(off_t(kPiece), size - at)));
        if (auto failure = ReadAt(fd, at, piece)) return failure;
        if (piece.empty()) break;  // the file shrank meanwhile
        at += static_cast<off_t>(piece.size());
        std::string_view rest = piece;
        for (size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
            std::string_view line = rest.substr(0, end);
            if (!carried.empty()) line = carried.append(line);
            if (!skipping) builder.Line(line);
            skipping = false;
            carried.clear();
            rest.remove_prefix(end + 1);
        }
        carried.append(rest);
    }
    if (!carried.empty() && !skipping) builder.Torn();
    return std::nullopt;
}

}  // namespace

Journal ParseJournal(std::string_view text) {
    JournalBuilder builder;
    for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        builder.Line(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (!text.empty()) builder.Torn();
    return builder.Take();
}

JournalReading ReadJournal(const std::filesystem::path& file, size_t limit) {
    const OpenFile journal(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (journal.Get() < 0) {
        if (errno == ENOENT) return {};
        return {{}, OpenFailure(errno)};
    }
    off_t size = 0;
    if (auto failure = RegularFileSize(journal.Get(), size)) return {{}, failure};
    const off_t start = size > off_t(limit) ? size - off_t(limit) : 0;
    JournalBuilder builder;
    builder.Reserve(static_cast<size_t>(size - start));
    if (auto failure = ReadLines(journal.Get(), start, size, builder)) return {{}, failure};
    return {builder.Take(), std::nullopt};
}

std::optional<std::string> AppendToJournal(const std::filesystem::path& file, const JournalLine& line) {
    const OpenFile journal(::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644));
    if (journal.Get() < 0) return OpenFailure(errno);
    const int fd = journal.Get();
    off_t size = 0;
    if (auto failure = RegularFileSize(fd, size)) return failure;
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) return Reason(errno);
    if (auto failure = RegularFileSize(fd, size)) return failure;  // as it stands now that it is ours
    std::string bytes;
    if (auto failure = Lead(fd, size, bytes)) return failure;
    bytes += FormatJournalLine(line);
    if (auto failure = WriteAll(fd, bytes)) {
        // A line is written whole or not at all: a full disk takes back what part of it went in.
        [[maybe_unused]] const int cut = ::ftruncate(fd, size);
        return failure;
    }
    if (::fdatasync(fd) != 0) return Reason(errno);
    return std::nullopt;
}

}  // namespace qrv::progress
