// libFuzzer target: the progress journal's reader. Any bytes as progress.tsv read without harm, the same
// from the file as from memory, also past a read limit; every pass the journal yields is its line as the
// line reader reads it on its own, and a line written back from what was read reads the same again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "progress/journal_file.h"
#include "progress/journal_line.h"
#include "scratch_file.h"

namespace {

using namespace qrv::progress;

bool SameFigures(const PassFigures& a, const PassFigures& b) {
    return a.entries == b.entries && a.correctWords == b.correctWords && a.incorrectWords == b.incorrectWords &&
           a.correctLetters == b.correctLetters && a.incorrectLetters == b.incorrectLetters &&
           a.seconds == b.seconds && a.ending == b.ending;
}

bool SamePass(const JournalPass& a, const JournalPass& b) {
    return a.finished.instant == b.finished.instant && a.finished.offsetSeconds == b.finished.offsetSeconds &&
           a.base == b.base && SameFigures(a.figures, b.figures);
}

bool SameJournal(const Journal& a, const Journal& b) {
    if (a.bases != b.bases || a.unreadLines != b.unreadLines || a.passes.size() != b.passes.size()) return false;
    for (size_t n = 0; n < a.passes.size(); ++n)
        if (!SamePass(a.passes[n], b.passes[n])) return false;
    return true;
}

bool SameLine(const JournalLine& a, const JournalLine& b) {
    return a.finished == b.finished && a.base == b.base && SameFigures(a.figures, b.figures);
}

// The line as it is written back, read again.
void CheckWrittenBack(const JournalLine& line) {
    const std::string written = FormatJournalLine(line);
    const auto again = ParseJournalLine(std::string_view(written).substr(0, written.size() - 1));
    QRV_FUZZ_CHECK(again && SameLine(*again, line));
}

// Walks the text's lines beside the journal read from it, each line read on its own by the line reader.
void CheckEachLine(std::string_view text, const Journal& journal) {
    size_t pass = 0, unread = 0;
    for (bool first = true; !text.empty(); first = false) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (end == std::string_view::npos) {
            ++unread;  // torn
            break;
        }
        if (first && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line == kJournalHeader.substr(0, kJournalHeader.size() - 1)) continue;
        const auto read = ParseJournalLine(line);
        if (!read) {
            ++unread;
            continue;
        }
        QRV_FUZZ_CHECK(pass < journal.passes.size());
        const JournalPass& kept = journal.passes[pass++];
        QRV_FUZZ_CHECK(kept.base < journal.bases.size() && journal.bases[kept.base] == read->base);
        QRV_FUZZ_CHECK(SameFigures(kept.figures, read->figures));
        const auto finished = ParseLocalIsoTime(read->finished);
        QRV_FUZZ_CHECK(finished && finished->instant == kept.finished.instant &&
                       finished->offsetSeconds == kept.finished.offsetSeconds);
        CheckWrittenBack(*read);
    }
    QRV_FUZZ_CHECK(pass == journal.passes.size() && unread == journal.unreadLines);
}

// Past the limit the reader starts after the first line break in the journal's last `limit` bytes.
std::string_view TailAfterLimit(std::string_view text, size_t limit) {
    const size_t lineFeed = text.find('\n', text.size() - limit);
    return lineFeed == std::string_view::npos ? std::string_view() : text.substr(lineFeed + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Journal journal = ParseJournal(text);
    CheckEachLine(text, journal);

    const auto file = qrv::fuzz::ScratchFile("progress.tsv");
    qrv::fuzz::WriteBytes(file, text);
    const JournalReading whole = ReadJournal(file);
    QRV_FUZZ_CHECK(!whole.failure && SameJournal(whole.journal, journal));
    const size_t limit = size / 2;
    if (limit > 0) {
        const JournalReading tail = ReadJournal(file, limit);
        QRV_FUZZ_CHECK(!tail.failure && SameJournal(tail.journal, ParseJournal(TailAfterLimit(text, limit))));
    }
    return 0;
}
