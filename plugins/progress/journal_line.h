#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/escaped_field.h"
#include "kit/utc_time.h"

namespace qrv::progress {

enum class PassEnding { Done, Finished };  // the end of the base; the finish button

// What the journal keeps of a pass besides its time and base: the trainer's counters as the pass ended.
struct PassFigures {
    int64_t entries = 0, correctWords = 0, incorrectWords = 0, correctLetters = 0, incorrectLetters = 0;
    int64_t seconds = 0;
    PassEnding ending = PassEnding::Done;
};

// A moment as a local clock showed it: the instant and the clock's offset from UTC then.
struct LocalTime {
    kit::Seconds instant;
    int offsetSeconds = 0;
};

// One pass as a line of progress.tsv.
struct JournalLine {
    std::string finished;  // "2026-12-17T10:30:00+01:00"
    std::string base;      // the base's full path, UTF-8
    PassFigures figures;
};

// The first line of a journal, with its line feed.
inline constexpr std::string_view kJournalHeader =
    "finished\tbase\tentries\tcorrect_words\tincorrect_words\tcorrect_letters\tincorrect_letters\tseconds\tended\n";

// The line with its line feed. The base is escaped (see EscapeField); the time is written as given.
std::string FormatJournalLine(const JournalLine& line);

// A line without its line feed (a CR before it is allowed); nothing unless it holds nine fields of the
// journal's form: a local time with its offset, a base, six whole numbers and "done" or "finished".
std::optional<JournalLine> ParseJournalLine(std::string_view line);

// The same line, its texts left where they are, for reading many lines without copying them.
struct JournalLineView {
    LocalTime finished;
    std::string_view finishedText, escapedBase;  // the base as written, well escaped and not empty
    PassFigures figures;
};
std::optional<JournalLineView> ParseJournalLineView(std::string_view line);

// A path may hold any byte but NUL, so a tab or a line break in it would split the line. They are written
// as the two characters "\t", "\n" and "\r", and a backslash as "\\", as tab-separated files of databases
// write them; no other backslash sequence is read.
using kit::EscapeField;
using kit::UnescapeField;

// "2026-12-17T10:30:00+01:00" (or with Z), a real date and time, an offset below 24 hours.
std::optional<LocalTime> ParseLocalIsoTime(std::string_view text);

}  // namespace qrv::progress
