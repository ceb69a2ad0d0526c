// libFuzzer target: the progress journal's reader. Any bytes as progress.tsv read without harm; every pass
// the journal yields is its line as the line reader reads it on its own, every other line is counted as
// unread, and a line written back from what was read reads the same again.
// ReadJournal is left to the unit tests: each call fills a fresh 1 MiB buffer, which would slow the
// fuzzing a hundredfold.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "progress/journal_file.h"
#include "progress/journal_line.h"

namespace {

using namespace qrv::progress;

bool SameFigures(const PassFigures& a, const PassFigures& b) {
    return a.entries == b.entries && a.correctWords == b.correctWords && a.incorrectWords == b.incorrectWords &&
           a.correctLetters == b.correctLetters && a.incorrectLetters == b.incorrectLetters &&
           a.seconds == b.seconds && a.ending == b.ending;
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
// Each base is kept once, in the order of its first pass.
void CheckEachLine(std::string_view text, const Journal& journal) {
    size_t pass = 0, unread = 0, basesSeen = 0;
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
        QRV_FUZZ_CHECK(kept.base <= basesSeen && kept.base < journal.bases.size());
        if (kept.base == basesSeen) ++basesSeen;
        QRV_FUZZ_CHECK(journal.bases[kept.base] == read->base);
        QRV_FUZZ_CHECK(SameFigures(kept.figures, read->figures));
        const auto finished = ParseLocalIsoTime(read->finished);
        QRV_FUZZ_CHECK(finished && finished->instant == kept.finished.instant &&
                       finished->offsetSeconds == kept.finished.offsetSeconds);
        CheckWrittenBack(*read);
    }
    QRV_FUZZ_CHECK(pass == journal.passes.size() && unread == journal.unreadLines);
    QRV_FUZZ_CHECK(basesSeen == journal.bases.size());
    QRV_FUZZ_CHECK(std::set<std::string_view>(journal.bases.begin(), journal.bases.end()).size() == basesSeen);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckEachLine(text, ParseJournal(text));
    return 0;
}
