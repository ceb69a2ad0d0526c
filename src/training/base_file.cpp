/*
 * Reads and writes word base files. A line reader splits the bytes at LF and drops every CR, and
 * entries are taken three lines at a time: ReadBaseEntries stores them into the 300 slots of
 * BaseLists, while ReadAllBaseEntries keeps every entry and flags lines that do not decode.
 * SerializeBase writes entries back in the same layout and CountBaseLines gives the line count the
 * entry count rests on. ReadBaseFile opens a path without blocking, refuses anything that is not a
 * regular file, and reads only up to the line feeds that decide the base, within a size cap.
 */
#include "training/base_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/text.h"

namespace qrv {
namespace {

// Hands out the lines of the data one after another; past the end every line is empty.
class BaseLineReader {
public:
    explicit BaseLineReader(std::string_view data) : rest_(data) {}

    std::u16string NextLine() { return DecodeBaseLine(NextRawLine()); }

    // The line's bytes without its CRs; valid until the next call.
    std::string_view NextRawLine() {
        // Past the end rest_ is empty, so every further line is an empty view; the LF itself is
        // skipped along with the line.
        const size_t lineFeed = rest_.find('\n');
        const std::string_view raw = rest_.substr(0, lineFeed);
        rest_.remove_prefix(lineFeed == std::string_view::npos ? rest_.size() : lineFeed + 1);
        return WithoutCarriageReturns(raw);
    }

private:
    // The CR of a CRLF belongs to the line end and a lone CR is dropped, so every CR goes.
    std::string_view WithoutCarriageReturns(std::string_view raw) {
        // Without a CR the view points into the data and nothing is copied; otherwise scratch_ is
        // reused, which is why the view lasts only until the next call. "ab\r\rc" gives "abc".
        if (raw.find('\r') == std::string_view::npos) return raw;
        scratch_.assign(raw);
        scratch_.erase(std::remove(scratch_.begin(), scratch_.end(), '\r'), scratch_.end());
        return scratch_;
    }

    std::string_view rest_;
    std::string scratch_;
};

struct BaseEntry {
    std::u16string word;
    std::u16string transcription;
    std::u16string translation;

    bool IsEmpty() const { return word.empty() && transcription.empty() && translation.empty(); }
};

// The order of the three reads fixes the field order of an entry in the file.
BaseEntry ReadEntry(BaseLineReader& reader) {
    BaseEntry entry;
    entry.word = reader.NextLine();
    entry.transcription = reader.NextLine();
    entry.translation = reader.NextLine();
    return entry;
}

}  // namespace

const std::u16string& BaseLists::At(const List& list, int slot) {
    static const std::u16string kEmpty;
    // Slot 0 and slots above 300 share one empty string, so index 0 of a list is never read.
    return slot >= 1 && slot <= kSlots ? list[slot] : kEmpty;
}

const std::u16string& BaseLists::Word(int slot) const {
    return At(words_, slot);
}
const std::u16string& BaseLists::Transcription(int slot) const {
    return At(transcriptions_, slot);
}
const std::u16string& BaseLists::Translation(int slot) const {
    return At(translations_, slot);
}

void BaseLists::Store(int slot, std::u16string word, std::u16string transcription, std::u16string translation) {
    // A slot out of range is dropped silently rather than written.
    if (slot < 1 || slot > kSlots) return;
    words_[slot] = std::move(word);
    transcriptions_[slot] = std::move(transcription);
    translations_[slot] = std::move(translation);
}

BaseReadResult ReadBaseEntries(std::string_view data, BaseLists& lists) {
    BaseLineReader reader(data);
    BaseReadResult result;
    for (int slot = 1; slot <= BaseLists::kSlots; ++slot) {
        BaseEntry entry = ReadEntry(reader);
        const bool terminator = entry.IsEmpty();
        // The terminator is stored before returning, so a base of 2 entries writes slots 1 and 2
        // and empties slot 3, while slots from 4 on keep older text.
        lists.Store(slot, std::move(entry.word), std::move(entry.transcription), std::move(entry.translation));
        if (terminator) return result;
        result.entriesRead = slot;
    }
    // After 300 entries one more entry is read only to learn whether something was left out; it is
    // never stored.
    result.leftOut = !ReadEntry(reader).IsEmpty();
    return result;
}

std::vector<DecodedBaseEntry> ReadAllBaseEntries(std::string_view data) {
    BaseLineReader reader(data);
    std::vector<DecodedBaseEntry> entries;
    for (;;) {
        DecodedBaseEntry entry;
        std::u16string* cells[] = {&entry.word, &entry.transcription, &entry.translation};
        for (size_t cell = 0; cell < 3; ++cell) {
            // The raw bytes are used before the next read, while the view still holds them.
            const std::string_view raw = reader.NextRawLine();
            *cells[cell] = DecodeBaseLine(raw);
            // Decoding to empty text from non-empty bytes is what marks a line as undecodable.
            entry.undecodable[cell] = cells[cell]->empty() && !raw.empty();
        }
        // An entry of three undecodable lines also reads as all empty and ends the reading here.
        if (entry.word.empty() && entry.transcription.empty() && entry.translation.empty()) return entries;
        entries.push_back(std::move(entry));
    }
}

std::string SerializeBase(std::span<const BaseEntryCells> entries) {
    std::string bytes;
    for (const BaseEntryCells& entry : entries) {
        // An all-empty entry would end the base when read back, so it is left out.
        if (entry[0].empty() && entry[1].empty() && entry[2].empty()) continue;
        for (const std::u16string& cell : entry) {
            bytes += ToStore(cell);
            // The CR LF follows every cell, the last one included.
            bytes += "\r\n";
        }
    }
    return bytes;
}

// "a\r\nb\rc" gives 3: CR LF counts once because its LF is skipped, the lone CR counts once, and
// the unterminated "c" adds one; "\n\n" gives 2.
int64_t CountBaseLines(std::string_view data) {
    int64_t lineEnds = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\n') {
            ++lineEnds;
        } else if (data[i] == '\r') {
            ++lineEnds;
            if (i + 1 < data.size() && data[i + 1] == '\n') ++i;
        }
    }
    const bool endsWithLineEnd = !data.empty() && (data.back() == '\n' || data.back() == '\r');
    return lineEnds + (data.empty() || endsWithLineEnd ? 0 : 1);
}

// The end of the start of the data that holds the first 903 line feeds, the last of them included.
size_t DecidingLength(std::string_view data) {
    size_t end = 0;
    for (int64_t lineFeeds = 0; lineFeeds < kDecidingLineFeeds; ++lineFeeds) {
        const size_t lineFeed = data.find('\n', end);
        if (lineFeed == std::string_view::npos) return data.size();
        end = lineFeed + 1;
    }
    return end;
}

BaseFileProblem ProblemOfBaseBytes(std::string_view data) {
    // Any NUL byte anywhere in the bytes read marks the file as not a word base.
    return data.find('\0') != std::string_view::npos ? BaseFileProblem::NotWordBase : BaseFileProblem::None;
}

namespace {

constexpr size_t kReadChunk = 64 * 1024;

class BaseFileDescriptor {
public:
    explicit BaseFileDescriptor(const std::string& path)
        // O_NONBLOCK: opening a named pipe must not wait for a writer.
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {
        if (fd_ < 0) throw std::system_error(errno, std::generic_category());
    }
    BaseFileDescriptor(const BaseFileDescriptor&) = delete;
    BaseFileDescriptor& operator=(const BaseFileDescriptor&) = delete;
    // Copying is deleted, so each descriptor is closed exactly once.
    ~BaseFileDescriptor() { ::close(fd_); }

    // fstat on the open descriptor checks the very file that is then read, not whatever the path
    // names later.
    bool IsRegularFile() const {
        struct stat info {};
        if (::fstat(fd_, &info) != 0) throw std::system_error(errno, std::generic_category());
        return S_ISREG(info.st_mode);
    }

    // Appends up to `most` bytes (at most one chunk); false at the end of the file. Read through a buffer
    // rather than into a string grown by a whole chunk, which would fill it with zeros first.
    bool ReadMore(std::string& bytes, size_t most) {
        std::array<char, kReadChunk> chunk;
        ssize_t got = -1;
        // A read cut short by a signal is retried.
        do got = ::read(fd_, chunk.data(), std::min(most, chunk.size()));
        while (got < 0 && errno == EINTR);
        if (got < 0) throw std::system_error(errno, std::generic_category());
        bytes.append(chunk.data(), static_cast<size_t>(got));
        // A read of zero bytes is the end of the file.
        return got > 0;
    }

private:
    int fd_;
};

}  // namespace

BaseFileBytes ReadBaseFile(const std::string& path) {
    BaseFileDescriptor file(path);
    BaseFileBytes result;
    if (!file.IsRegularFile()) {
        result.problem = BaseFileProblem::NotAFile;
        return result;
    }
    int64_t lineFeeds = 0;
    // Reading stops at the 903rd line feed, at the end of the file, or once too many bytes have
    // come in.
    while (lineFeeds < kDecidingLineFeeds) {
        if (result.bytes.size() > kMaxBaseBytes) {
            result.problem = BaseFileProblem::TooLarge;
            result.bytes.clear();
            return result;
        }
        const size_t old = result.bytes.size();
        // The total read never goes past kMaxBaseBytes + 1, just enough for the check at the top
        // of the loop to see the limit passed.
        if (!file.ReadMore(result.bytes, std::min(kReadChunk, kMaxBaseBytes + 1 - old))) break;
        lineFeeds += std::count(result.bytes.begin() + static_cast<std::ptrdiff_t>(old), result.bytes.end(), '\n');
    }
    // A chunk may run past the deciding line feed; whatever follows it is cut off.
    result.bytes.resize(DecidingLength(result.bytes));
    // Only the kept bytes are checked for NUL.
    result.problem = ProblemOfBaseBytes(result.bytes);
    return result;
}

bool BaseFileExists(const std::string& path) {
    std::error_code ignored;
    // A failed check counts as not existing, with its error ignored.
    return !path.empty() && std::filesystem::exists(path, ignored);
}

}  // namespace qrv
