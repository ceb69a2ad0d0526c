#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qrv {

// The three parallel lists of a loaded base, slots 1..300. They live for the whole run: loading another
// base overwrites only the slots it reads. Reading slot 0 or a slot above 300 gives empty text (the
// passes ask for those at their ends); nothing can be written outside 1..300.
class BaseLists {
public:
    static constexpr int kSlots = 300;

    const std::u16string& Word(int slot) const;
    const std::u16string& Transcription(int slot) const;
    const std::u16string& Translation(int slot) const;

    // Ignores slots outside 1..300.
    void Store(int slot, std::u16string word, std::u16string transcription, std::u16string translation);

private:
    using List = std::array<std::u16string, kSlots + 1>;  // index 0 is never written
    static const std::u16string& At(const List& list, int slot);

    List words_;
    List transcriptions_;
    List translations_;
};

struct BaseReadResult {
    int entriesRead = 0;   // entries stored in slots 1..entriesRead before the terminating empty entry
    bool leftOut = false;  // a non-empty entry followed slot 300 and was not stored
};

// Reads entries of three lines (word, transcription, translation) into slots 1, 2, ...
// Lines end with CRLF or LF; a CR not followed by LF is dropped from the line; each line is decoded by
// DecodeBaseLine; the end of the data reads as empty lines. Stops after storing the first entry whose
// three lines are all empty: that terminator goes into slot entriesRead + 1, unless 300 entries filled
// the lists. Slots above the ones written keep what they held.
BaseReadResult ReadBaseEntries(std::string_view data, BaseLists& lists);

// One entry as the reader decodes it. A line that is not valid UTF-8 reads as empty text and is flagged.
struct DecodedBaseEntry {
    std::u16string word;
    std::u16string transcription;
    std::u16string translation;
    std::array<bool, 3> undecodable{};  // word, transcription, translation
};

// The same reading without the 300 slots of the lists, for tools that show or convert a whole base: every
// entry before the first one whose three lines are all empty.
std::vector<DecodedBaseEntry> ReadAllBaseEntries(std::string_view data);

// The three texts of an entry as a base file holds them: word, transcription, translation.
using BaseEntryCells = std::array<std::u16string, 3>;

// The file the trainer reads: UTF-8 without BOM, three lines an entry, every line ending in CR LF.
// Entries whose cells are all empty are left out: one would end the base there.
std::string SerializeBase(std::span<const BaseEntryCells> entries);

// Line count behind the entry count: a line ends at CR, LF or CRLF; a last line without a line end
// counts; a line end at the very end adds no empty line; empty data has 0 lines. Unlike the reader it
// does not stop at an empty entry.
int64_t CountBaseLines(std::string_view data);

// A base path names something that exists; an empty path never does.
bool BaseFileExists(const std::string& path);

// The entries and the entry count of a base depend only on its first 903 line feeds: the reader takes at
// most 301 entries of three lines, and 903 lines already cap the count at 300.
inline constexpr int64_t kDecidingLineFeeds = 3 * (BaseLists::kSlots + 1);
// More than this before the deciding line feeds and the file is not taken (no base is anywhere near).
inline constexpr size_t kMaxBaseBytes = size_t{16} << 20;

// The length of the start of `data` that decides the base: up to its 903rd line feed, or all of it.
size_t DecidingLength(std::string_view data);

enum class BaseFileProblem {
    None,
    NotAFile,     // a folder, pipe, device, socket: reading it could block or never end
    TooLarge,     // over kMaxBaseBytes before the deciding line feeds
    NotWordBase,  // NUL bytes: a binary file, or text in UTF-16, which would read as empty entries
};

struct BaseFileBytes {
    BaseFileProblem problem = BaseFileProblem::None;
    std::string bytes;  // the deciding start of the file when there is no problem
};

// What a base file holds that matters, read without blocking and without reading more than it takes.
// Throws std::system_error with the system's reason when the file cannot be opened or read.
BaseFileBytes ReadBaseFile(const std::string& path);

// The problem bytes already read show, if any.
BaseFileProblem ProblemOfBaseBytes(std::string_view data);

}  // namespace qrv
