#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "platform/file_version.h"

// Users carry these files between installations and edit them by hand, so they read and write the way
// the Windows private-profile functions do:
// - lines end in CR LF, LF or CR; names and values are trimmed of blanks (space, tab, VT, FF, CR, 0x1A);
// - "[name]" starts a section (text after the last ']' is ignored); ';' lines are comments; a line
//   without '=' is no key; names match ignoring ASCII case; the first section and the first key of a
//   name win;
// - a value in a matching pair of quotes loses them; values are cut to 2047 bytes; so a value that would
//   lose blanks or quotes on reading is written inside a pair of double quotes;
// - a key that would read as something else (empty, holding '=', starting with ';' or '[') is refused;
// - a write changes only its own line, adds a key after the last non-blank line of its section and a
//   section at the end of the file; new lines end in CR LF.

namespace qrv {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxValueBytes = 2047;
constexpr std::string_view kNewLine = "\r\n";
// Windows editors often save one; it must not hide the first section.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsIniBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\x1A';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsIniBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsIniBlank(text.back())) text.remove_suffix(1);
    return text;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// --- Whole numbers ---

size_t HexPrefixLength(std::string_view text) {
    if (text.starts_with('$')) return 1;
    if (text.starts_with("0x") || text.starts_with("0X")) return 2;
    return 0;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Nothing but digits of the base, at least one, and no more than `limit`.
std::optional<uint32_t> ParseDigits(std::string_view digits, int base, uint64_t limit) {
    if (digits.empty()) return std::nullopt;
    uint64_t value = 0;
    for (const char c : digits) {
        const int digit = DigitValue(c);
        if (digit < 0 || digit >= base) return std::nullopt;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        if (value > limit) return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

// --- Parsing ---

enum class LineKind { Blank, Section, Key, Other };

struct IniLine {
    size_t begin = 0;    // first byte of the line
    size_t textEnd = 0;  // the line break, or the end of the file
    size_t end = 0;      // after the line break
    LineKind kind = LineKind::Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // trimmed, quotes still on

    bool EndsInLineBreak() const { return end > textEnd; }
};

void Classify(std::string_view text, IniLine& line) {
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty()) {
        line.kind = LineKind::Blank;
        return;
    }
    if (trimmed.front() == '[') {
        const size_t close = trimmed.rfind(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::Section;
            line.name = Trim(trimmed.substr(1, close - 1));
            return;
        }
    }
    const size_t equals = trimmed.find('=');
    if (trimmed.front() == ';' || equals == std::string_view::npos) {
        line.kind = LineKind::Other;
        return;
    }
    line.kind = LineKind::Key;
    line.name = Trim(trimmed.substr(0, equals));
    line.value = Trim(trimmed.substr(equals + 1));
}

// The views in the lines point into `bytes`.
std::vector<IniLine> SplitLines(std::string_view bytes) {
    std::vector<IniLine> lines;
    size_t pos = bytes.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    while (pos < bytes.size()) {
        IniLine line;
        line.begin = pos;
        line.textEnd = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
        line.end = line.textEnd;
        if (line.end < bytes.size()) line.end += bytes.substr(line.end, 2) == kNewLine ? 2 : 1;
        Classify(bytes.substr(line.begin, line.textEnd - line.begin), line);
        lines.push_back(line);
        pos = line.end;
    }
    return lines;
}

struct KeyLookup {
    std::optional<size_t> header;  // line of the first section of the name
    size_t sectionEnd = 0;         // line after that section
    std::optional<size_t> key;     // line of the first key of the name in it
};

KeyLookup FindKey(const std::vector<IniLine>& lines, std::string_view section, std::string_view key) {
    KeyLookup found;
    const auto header = std::find_if(lines.begin(), lines.end(), [&](const IniLine& line) {
        return line.kind == LineKind::Section && SameName(line.name, section);
    });
    if (header == lines.end()) return found;
    found.header = static_cast<size_t>(header - lines.begin());
    size_t i = *found.header + 1;
    for (; i < lines.size() && lines[i].kind != LineKind::Section; ++i) {
        if (!found.key && lines[i].kind == LineKind::Key && SameName(lines[i].name, key)) found.key = i;
    }
    found.sectionEnd = i;
    return found;
}

std::string_view Unquote(std::string_view value) {
    const bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    return quoted ? value.substr(1, value.size() - 2) : value;
}

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string_view CutToMaxLength(std::string_view value) {
    if (value.size() <= kMaxValueBytes) return value;
    size_t cut = kMaxValueBytes;
    // A UTF-8 sequence is at most four bytes: step back over up to three continuation bytes.
    for (int step = 0; step < 3 && cut > 0 && IsUtf8Continuation(value[cut]); ++step) --cut;
    return value.substr(0, cut);
}

// --- Editing ---

// Reading trims blanks and takes off one pair of quotes; a value that would lose either goes inside a
// pair of double quotes, which reading takes off again (as the Windows functions do).
std::string StoredValue(std::string_view value) {
    const bool trimmed = !value.empty() && (IsIniBlank(value.front()) || IsIniBlank(value.back()));
    const bool unquoted = Unquote(value).size() != value.size();
    if (!trimmed && !unquoted) return std::string(value);
    return "\"" + std::string(value) + "\"";
}

std::string KeyLine(std::string_view key, std::string_view value) {
    std::string line(key);
    line += '=';
    line += StoredValue(value);
    return line;
}

size_t LastNonBlankLine(const std::vector<IniLine>& lines, size_t header, size_t sectionEnd) {
    size_t last = header;
    for (size_t i = header + 1; i < sectionEnd; ++i) {
        if (lines[i].kind != LineKind::Blank) last = i;
    }
    return last;
}

// The file's bytes with the key set, or nullopt when the key already holds that value.
std::optional<std::string> WithValue(std::string_view bytes, std::string_view section, std::string_view key,
                                     std::string_view value) {
    const std::vector<IniLine> lines = SplitLines(bytes);
    const KeyLookup found = FindKey(lines, section, key);
    std::string result(bytes);
    if (found.key) {
        const IniLine& line = lines[*found.key];
        if (Unquote(line.value) == value) return std::nullopt;
        result.replace(line.begin, line.textEnd - line.begin, KeyLine(line.name, value));
        return result;
    }
    if (found.header) {
        const IniLine& last = lines[LastNonBlankLine(lines, *found.header, found.sectionEnd)];
        std::string added = last.EndsInLineBreak() ? "" : std::string(kNewLine);
        added += KeyLine(key, value);
        added += kNewLine;
        result.insert(last.end, added);
        return result;
    }
    if (!lines.empty() && !lines.back().EndsInLineBreak()) result += kNewLine;
    result += '[';
    result += section;
    result += ']';
    result += kNewLine;
    result += KeyLine(key, value);
    result += kNewLine;
    return result;
}

// --- Files ---

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    bool Close() {
        if (fd_ < 0) return true;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }

private:
    int fd_;
};

enum class FileState { Missing, Unreadable, Loaded };

struct LoadedFile {
    FileState state = FileState::Missing;
    int error = 0;  // why it is unreadable
    std::string bytes;
    struct stat info {};
};

bool ReadAll(int fd, std::string& bytes) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got > 0) {
            bytes.append(buffer, static_cast<size_t>(got));
        } else if (errno != EINTR) {
            return false;
        }
    }
}

// 0 when there is no errno for it.
int WhyNotRegular(const struct stat& info) {
    return S_ISDIR(info.st_mode) ? EISDIR : 0;
}

LoadedFile LoadFile(const fs::path& file) {
    LoadedFile loaded;
    // O_NONBLOCK: a FIFO under the file's name must not hang the program.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.Valid()) {
        loaded.error = errno;
        loaded.state = errno == ENOENT ? FileState::Missing : FileState::Unreadable;
        return loaded;
    }
    loaded.state = FileState::Unreadable;
    if (::fstat(fd.Get(), &loaded.info) != 0) {
        loaded.error = errno;
    } else if (!S_ISREG(loaded.info.st_mode)) {
        loaded.error = WhyNotRegular(loaded.info);
    } else if (!ReadAll(fd.Get(), loaded.bytes)) {
        loaded.error = errno;
    } else {
        loaded.state = FileState::Loaded;
    }
    return loaded;
}

// Through a symbolic link the file it points at is replaced, not the link.
fs::path WriteTarget(const fs::path& file) {
    std::error_code error;
    if (!fs::is_symlink(file, error)) return file;
    fs::path resolved = fs::canonical(file, error);
    return error ? file : resolved;
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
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

    // Owner first: changing the owner may clear mode bits.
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

    FileDescriptor fd_{-1};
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

// `original` is the stat of the file being replaced, or null when there is none yet. Returns 0 or the
// errno of the failing step.
int ReplaceAtomically(const fs::path& target, std::string_view bytes, const struct stat* original) {
    // A rename would replace a read-only file without complaint; the user made it read-only on purpose.
    if (original) {
        if (const int error = WhyNotWritable(target)) return error;
    }
    RemoveAbandonedTempFiles(target);
    TempFile temp(target);
    const bool done = !temp.Error() && temp.Write(bytes) && (!original || temp.TakeOwnerAndMode(*original)) &&
                      temp.Sync() && temp.RenameOver(target) && temp.Close();
    if (done) SyncFolder(FolderOf(target));
    return temp.Error();
}

// --- What a write may store ---

std::string ReasonText(int error) {
    return error ? std::strerror(error) : "it is not a regular file";
}

bool IsStorableName(std::string_view name) {
    return !HasLineBreak(name) && name.find('\0') == std::string_view::npos;
}

}  // namespace

std::optional<int32_t> ParseIniInteger(std::string_view text) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    text.remove_prefix(start);
    const bool negative = text.front() == '-';
    if (negative || text.front() == '+') text.remove_prefix(1);

    const size_t hexPrefix = HexPrefixLength(text);
    const std::optional<uint32_t> magnitude = hexPrefix > 0
                                                  ? ParseDigits(text.substr(hexPrefix), 16, 0xFFFFFFFFu)
                                                  : ParseDigits(text, 10, negative ? 0x80000000u : 0x7FFFFFFFu);
    if (!magnitude) return std::nullopt;
    // Hex is a 32-bit pattern, so "$FFFFFFFF" is -1; unsigned arithmetic wraps without overflow.
    return static_cast<int32_t>(negative ? 0u - *magnitude : *magnitude);
}

IniWriteError::IniWriteError(const std::filesystem::path& file)
    : std::runtime_error("Unable to write to " + file.string()) {}

IniWriteError::IniWriteError(const std::filesystem::path& file, std::string_view reason)
    : std::runtime_error("Unable to write to " + file.string() + ": " + std::string(reason)) {}

IniLineBreakError::IniLineBreakError(const std::filesystem::path& file)
    : IniWriteError(file, "the section, key or value holds a line break, which would corrupt the file.") {}

// The lines point into the bytes, which never move once parsed.
struct IniFile::Parse {
    FileVersion version;
    std::string bytes;
    std::vector<IniLine> lines;
};

IniFile::IniFile(std::filesystem::path file) : file_(std::move(file)) {}

// Start-up alone reads a dozen keys: parsing the file once for them keeps a large file from slowing it.
std::shared_ptr<const IniFile::Parse> IniFile::CurrentParse() const {
    if (memory_) {
        auto parse = std::make_shared<Parse>();
        parse->bytes = *memory_;
        parse->lines = SplitLines(parse->bytes);
        return parse;
    }
    if (lastParse_ && CurrentVersion(file_) == lastParse_->version) return lastParse_;
    lastParse_.reset();
    const timespec readStart = FileClockNow();
    LoadedFile loaded = LoadFile(file_);
    if (loaded.state != FileState::Loaded) return nullptr;
    auto parse = std::make_shared<Parse>();
    parse->version = FileVersion::Of(loaded.info);
    parse->bytes = std::move(loaded.bytes);
    parse->lines = SplitLines(parse->bytes);
    if (SettledBefore(parse->version, readStart)) lastParse_ = parse;
    return parse;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    const std::shared_ptr<const Parse> parse = CurrentParse();
    if (!parse) return std::string(def);
    const KeyLookup found = FindKey(parse->lines, Trim(section), Trim(key));
    if (!found.key) return std::string(def);
    return std::string(CutToMaxLength(Unquote(parse->lines[*found.key].value)));
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
    return ParseIniInteger(ReadString(section, key, "")).value_or(def);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) throw IniLineBreakError(file_);
    if (!CanStoreKey(key))
        throw IniKeyError(file_, "the key \"" + std::string(key) + "\" cannot be stored so that it reads back.");
    if (!IsStorableName(section) || !IsStorableName(value))
        throw IniKeyError(file_, "the section or value holds a NUL byte, which an INI file cannot hold.");
    if (memory_) {
        if (auto updated = WithValue(*memory_, Trim(section), Trim(key), Trim(value))) memory_ = std::move(*updated);
        return;
    }
    const fs::path target = WriteTarget(file_);
    const LoadedFile loaded = LoadFile(target);
    // Replacing a file we cannot read would throw its contents away.
    if (loaded.state == FileState::Unreadable) throw IniWriteError(file_, ReasonText(loaded.error));
    const std::optional<std::string> updated = WithValue(loaded.bytes, Trim(section), Trim(key), value);
    if (!updated) return;
    const struct stat* original = loaded.state == FileState::Loaded ? &loaded.info : nullptr;
    if (const int error = ReplaceAtomically(target, *updated, original)) throw IniWriteError(file_, ReasonText(error));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

bool IniFile::FolderWritable() const {
    return ::faccessat(AT_FDCWD, FolderOf(file_).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

void IniFile::HoldInMemory() {
    memory_ = std::string();
}

bool IniFile::CanStoreKey(std::string_view key) {
    const std::string_view trimmed = Trim(key);
    return IsStorableName(key) && !trimmed.empty() && trimmed.find('=') == std::string_view::npos &&
           trimmed.front() != ';' && trimmed.front() != '[';
}

bool IniFile::FileExists() const {
    std::error_code error;
    const fs::file_status status = fs::status(file_, error);
    return fs::exists(status) && !fs::is_directory(status);
}

}  // namespace qrv
