#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_descriptor.h"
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

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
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
    const LoadedFile loaded = LoadFile(file_);
    // Replacing a file we cannot read would throw its contents away.
    if (loaded.state == FileState::Unreadable) throw IniWriteError(file_, ReasonText(loaded.error));
    const std::optional<std::string> updated = WithValue(loaded.bytes, Trim(section), Trim(key), value);
    if (!updated) return;
    if (const auto failure = WriteFileAtomically(file_, *updated)) throw IniWriteError(file_, *failure);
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
