#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/journal_line.h"

namespace qrv::progress {

// A pass as read back from the journal.
struct JournalPass {
    LocalTime finished;
    uint32_t base = 0;  // in Journal::bases
    PassFigures figures;
};

struct Journal {
    std::vector<std::string> bases;   // each base once, in the order of its first pass
    std::vector<JournalPass> passes;  // in the order they were written, which is the order they ended
    size_t unreadLines = 0;           // neither the header nor a pass: foreign, damaged or torn lines
};

// The passes of a journal's text. Every line that is not a pass is left out and counted, a last line
// without its line feed (the program ended in the middle of writing it) too; the header may be missing.
Journal ParseJournal(std::string_view text);

struct JournalReading {
    Journal journal;
    std::optional<std::string> failure;  // why the file could not be read, in the system's words
};

// Reads the journal; a missing file is an empty one. Of a journal past the limit only the lines in its
// last `limit` bytes are read: 64 MiB hold many years of passes.
inline constexpr size_t kJournalReadLimit = size_t{64} << 20;
JournalReading ReadJournal(const std::filesystem::path& file, size_t limit = kJournalReadLimit);

// Adds the line at the end of the journal, with the header first in a new or empty file, and returns why
// it could not, in the system's words.
//
// A journal only grows, so a pass is appended rather than the whole file rewritten through the atomic
// writer: that would cost a copy of the whole journal at the end of every pass. The line goes in with
// one write() at the end of the file (O_APPEND, under an advisory lock against a second program on the
// same folder), so the file holds the journal before or after it, or, if the system died in the
// middle, a torn last line: the reader leaves it out, and the next append starts on a line of its own
// rather than gluing its pass onto it. It is synced before the call returns, since the program may end
// at any moment after a pass. A write cut short (a full disk) is taken back, so that no part of a line
// stays; a symbolic link of the journal's name is refused, the journal being the plug-in's own.
std::optional<std::string> AppendToJournal(const std::filesystem::path& file, const JournalLine& line);

}  // namespace qrv::progress
