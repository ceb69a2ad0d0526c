/*
 * Tests the progress journal, a tab-separated file with one finished pass per line in nine fields:
 * local end time with offset, escaped base path, six counts and an ending word. The tests cover
 * single lines (round-trip escaping and strict parsing), whole journals (odd lines left out and
 * counted, bases indexed), reading from disk (only the last bytes past a limit, or piece by
 * piece), turning a pass summary and its clock text into a record, and adding passes into 56 local
 * days with a words axis.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "progress/daily_figures.h"
#include "progress/journal_file.h"
#include "progress/pass_record.h"
#include "support/program_folder.h"
#include "support/scoped_environment.h"

namespace qrv::progress {
namespace {

// In field order this line holds: end time, base, 2 entries, 1 correct word, 1 incorrect word, 5
// correct letters, 1 incorrect letter, 3 seconds and the ending.
constexpr const char* kPassLine = "2026-12-17T12:30:00+03:00\t/b/pets.qrv\t2\t1\t1\t5\t1\t3\tdone";

TEST(ProgressJournalLine, APathWithTabsLineBreaksAndBackslashesReadsBackAsOneField) {
    const char* paths[] = {"/home/ann/Bases/pets.qrv", "/a\tb.qrv", "/a\nb\r.qrv", "/a\\tb\\.qrv", "/\\\\\t\\n"};
    // Each path must come back unchanged, so escaping must turn tabs, line breaks and backslashes
    // into two-character sequences; only then does the line keep exactly 8 tabs and one newline.
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        const JournalLine line{"2026-12-17T12:30:00+03:00", path, {2, 1, 1, 5, 1, 3, PassEnding::Finished}};
        const std::string text = FormatJournalLine(line);
        ASSERT_EQ(text.back(), '\n');
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 8);
        // The trailing newline is cut off before parsing, since ParseJournalLine takes a line
        // without it.
        const auto back = ParseJournalLine(std::string_view(text).substr(0, text.size() - 1));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->base, path);
        EXPECT_EQ(back->finished, line.finished);
        EXPECT_EQ(back->figures.seconds, 3);
        EXPECT_EQ(back->figures.ending, PassEnding::Finished);
    }
    // Worked example: a tab becomes \t, a backslash becomes \\, and a newline becomes \n.
    EXPECT_EQ(EscapeField("/a\tb\\c\n"), "/a\\tb\\\\c\\n");
}

TEST(ProgressJournalLine, OnlyNineFieldsOfTheJournalsFormAreAPass) {
    EXPECT_TRUE(ParseJournalLine(kPassLine));
    // A trailing CR is accepted, so journals with CR LF line ends still read.
    EXPECT_TRUE(ParseJournalLine(std::string(kPassLine) + "\r"));
    EXPECT_TRUE(ParseJournalLine("2026-12-17T09:30:00Z\t/b.qrv\t0\t0\t0\t0\t0\t0\tfinished"));
    const char* foreign[] = {
        "",
        "finished\tbase\tentries\tcorrect_words\tincorrect_words\tcorrect_letters\tincorrect_letters\tseconds\tended",
        "2026-12-17T12:30:00+03:00\t/b.qrv\t2\t1\t1\t5\t1\tdone",                       // eight fields
        "2026-12-17T12:30:00+03:00\t/b.qrv\t2\t1\t1\t5\t1\t3\tdone\textra",             // ten
        "2026-02-30T12:30:00+03:00\t/b.qrv\t2\t1\t1\t5\t1\t3\tdone",                    // no such day
        "2026-12-17T24:30:00+03:00\t/b.qrv\t2\t1\t1\t5\t1\t3\tdone",                    // no such hour
        "2026-12-17T12:30:00+3:00\t/b.qrv\t2\t1\t1\t5\t1\t3\tdone",                     // offset
        "2026-12-17T12:30:00\t/b.qrv\t2\t1\t1\t5\t1\t3\tdone",                          // no offset
        "2026-12-17T12:30:00+03:00\t\t2\t1\t1\t5\t1\t3\tdone",                          // no base
        "2026-12-17T12:30:00+03:00\t/b\\x.qrv\t2\t1\t1\t5\t1\t3\tdone",                 // unknown escape
        "2026-12-17T12:30:00+03:00\t/b.qrv\\\t2\t1\t1\t5\t1\t3\tdone",                  // cut escape
        "2026-12-17T12:30:00+03:00\t/b.qrv\t2\t-1\t1\t5\t1\t3\tdone",                   // negative
        "2026-12-17T12:30:00+03:00\t/b.qrv\t2\t1\t1\t5\t1\t3.5\tdone",                  // fraction
        "2026-12-17T12:30:00+03:00\t/b.qrv\t2\t1\t1\t5\t1\t1234567890123456789\tdone",  // too long
        "2026-12-17T12:30:00+03:00\t/b.qrv\t2\t1\t1\t5\t1\t3\tDone",
        "2026-12-17T12:30:00+03:00\t/b.qrv\t2\t1\t1\t5\t1\t3\tdone ",
    };
    // Each line here fails: the header itself, a wrong field count, a time with an impossible day
    // or hour, an offset not written as two-digit hours, a missing offset, an empty or badly
    // escaped base, a count that is not a whole non-negative number of up to its allowed length,
    // and an ending word differing in case or by a trailing space.
    for (const char* line : foreign) EXPECT_FALSE(ParseJournalLine(line)) << line;
}

TEST(ProgressJournalLine, ALocalTimeIsTheInstantItsOffsetNames) {
    // 00:30 at +03:00 and 18:00 on the previous day at -03:30 are both 21:30 UTC on that previous
    // day: the instant is the same, and only the stored offset differs.
    const auto east = ParseLocalIsoTime("2026-12-17T00:30:00+03:00");
    const auto west = ParseLocalIsoTime("2026-12-16T18:00:00-03:30");
    ASSERT_TRUE(east && west);
    EXPECT_EQ(kit::FormatUtcTime(east->instant), "2026-12-16T21:30:00Z");
    EXPECT_EQ(east->offsetSeconds, 3 * 3600);
    EXPECT_EQ(kit::FormatUtcTime(west->instant), "2026-12-16T21:30:00Z");
    EXPECT_EQ(west->offsetSeconds, -(3 * 3600 + 1800));
}

TEST(ProgressJournal, OddLinesAreLeftOutAndCountedAndTheHeaderMayBeMissing) {
    const std::string pass(kPassLine);
    const struct {
        const char* name;
        std::string text;
        // passes counts the lines read as passes; unread counts the lines left out, including a
        // torn final line. A fragment glued onto the next line spoils that line as well, and a
        // byte order mark or CR LF costs nothing.
        size_t passes, unread;
    } cases[] = {
        {"header and a pass", std::string(kJournalHeader) + pass + "\n", 1, 0},
        {"no header", pass + "\n" + pass + "\n", 2, 0},
        {"byte order mark and CR LF", "\xEF\xBB\xBF" + pass + "\r\n", 1, 0},
        {"torn last line", pass + "\n" + pass.substr(0, 40), 1, 1},
        {"foreign lines", "hello\n" + pass + "\n\x01\xFF binary\n\n" + pass + "\n", 2, 2},
        {"a line glued onto a torn one", pass.substr(0, 30) + pass + "\n" + pass + "\n", 1, 1},
        {"empty", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Journal journal = ParseJournal(c.text);
        EXPECT_EQ(journal.passes.size(), c.passes);
        EXPECT_EQ(journal.unreadLines, c.unread);
    }
}

TEST(ProgressJournal, EachBaseIsNamedOnceInTheOrderOfItsFirstPass) {
    const Journal journal = ParseJournal(
        "2026-12-01T10:00:00+03:00\t/b/fox.qrv\t3\t1\t2\t9\t4\t20\tdone\n"
        "2026-12-02T10:00:00+03:00\t/b/cat.qrv\t3\t3\t0\t9\t0\t15\tfinished\n"
        "2026-12-03T10:00:00+03:00\t/b/fox.qrv\t3\t2\t1\t9\t2\t18\tdone\n");
    // Each base is stored once, in the order of its first pass, and passes refer to it by index:
    // fox is 0 and cat is 1.
    EXPECT_EQ(journal.bases, (std::vector<std::string>{"/b/fox.qrv", "/b/cat.qrv"}));
    ASSERT_EQ(journal.passes.size(), 3u);
    EXPECT_EQ(journal.passes[2].base, 0u);
    EXPECT_EQ(journal.passes[1].base, 1u);
    EXPECT_EQ(journal.passes[1].figures.ending, PassEnding::Finished);
    EXPECT_EQ(journal.passes[2].figures.incorrectLetters, 2);
}

TEST(ProgressJournal, AMissingJournalIsEmptyAndOneThatIsNoFileSaysWhy) {
    test::ProgramFolder folder;
    const JournalReading missing = ReadJournal(folder.path / "progress.tsv");
    // A journal that does not exist reads as empty and is not a failure.
    EXPECT_FALSE(missing.failure);
    EXPECT_TRUE(missing.journal.passes.empty());
    std::filesystem::create_directory(folder.path / "progress.tsv");
    // The failure text is the system's message for a path that is a folder.
    EXPECT_EQ(ReadJournal(folder.path / "progress.tsv").failure, "Is a directory");
}

TEST(ProgressJournal, OfAJournalPastTheLimitTheLinesOfItsLastBytesAreRead) {
    test::ProgramFolder folder;
    std::string text(kJournalHeader);
    for (int day = 1; day <= 9; ++day)
        text += "2026-12-0" + std::to_string(day) + "T10:00:00+03:00\t/b/fox.qrv\t3\t1\t2\t9\t4\t20\tdone\n";
    std::ofstream(folder.path / "progress.tsv", std::ios::binary) << text;
    // All pass lines have the same length, and lineSize is that length with its newline: it counts
    // the characters after the newline that ends the next-to-last line.
    const size_t lineSize = text.size() - text.rfind('\n', text.size() - 2) - 1;
    // The last 2 × lineSize + 5 bytes hold two whole lines plus the final 5 bytes of the line
    // before them; that cut line is dropped. The first pass read is day 8, whose 10:00 at +03:00
    // is 07:00 UTC.
    const JournalReading tail = ReadJournal(folder.path / "progress.tsv", 2 * lineSize + 5);
    ASSERT_EQ(tail.journal.passes.size(), 2u);  // the line cut by the limit is not counted as unread
    EXPECT_EQ(tail.journal.unreadLines, 0u);
    EXPECT_EQ(kit::FormatUtcTime(tail.journal.passes[0].finished.instant), "2026-12-08T07:00:00Z");
}

// Read a piece at a time, a journal of 2.5 MiB gives what its whole text gives, lines across the
// pieces' edges included.
TEST(ProgressJournal, ALongJournalReadsAsItsWholeTextParses) {
    test::ProgramFolder folder;
    std::string text(kJournalHeader);
    // 5 << 19 bytes is 2.5 MiB, so the reader has to cross several piece edges.
    for (int n = 0; text.size() < (size_t{5} << 19); ++n)
        text += "2026-12-01T10:00:00+03:00\t/b/" + std::string(static_cast<size_t>(n % 37), 'x') + "\\t.qrv\t3\t" +
                std::to_string(n) + "\t2\t9\t4\t20\tdone\n" + (n % 1000 == 0 ? "notes\n" : "");
    // The file ends in a torn line with no newline, which must count as unread in both the
    // whole-text parse and the piece-by-piece read.
    text += "2026-12-01T10:00";
    std::ofstream(folder.path / "progress.tsv", std::ios::binary) << text;
    const Journal whole = ParseJournal(text);
    const JournalReading read = ReadJournal(folder.path / "progress.tsv");
    ASSERT_FALSE(read.failure);
    ASSERT_EQ(read.journal.passes.size(), whole.passes.size());
    EXPECT_EQ(read.journal.unreadLines, whole.unreadLines);
    EXPECT_EQ(read.journal.bases, whole.bases);
    EXPECT_EQ(whole.bases.size(), 37u);
    EXPECT_EQ(whole.bases[1], "/b/x\t.qrv");
    // correctWords equals the line's number, so this checks that the passes come back in file
    // order.
    for (size_t n = 0; n < whole.passes.size(); ++n)
        ASSERT_EQ(read.journal.passes[n].figures.correctWords, static_cast<int64_t>(n)) << n;
}

TEST(ProgressPassRecord, TheClockTextIsHoursMinutesAndSeconds) {
    const struct {
        const char16_t* clock;
        std::optional<int64_t> seconds;
    } cases[] = {
        {u"0:0:0", 0},   {u"0:0:3", 3},   {u"1:2:3", 3723}, {u"0:05:09", 309}, {u"100:59:59", 363599},
        {u"1:60:0", {}}, {u"1:0:60", {}}, {u"1:2", {}},     {u"1:2:3:4", {}},  {u"a:b:c", {}},
        {u"", {}},       {u"-1:0:0", {}}, {u"1::3", {}},    {u"1:2:3 ", {}},
    };
    // Hours, minutes and seconds turn into seconds, so 1:2:3 gives 3600 + 120 + 3 = 3723. Hours
    // have no upper bound here, while 60 minutes or 60 seconds, another number of parts, a sign,
    // an empty part or a trailing space give no result.
    for (const auto& c : cases) EXPECT_EQ(ClockSeconds(c.clock), c.seconds) << std::u16string(c.clock).size();
}

TEST(ProgressPassRecord, APassWithoutAnAnswerIsNotRecorded) {
    kit::PassSummary pass;
    pass.basePath = u"/b/pets.qrv";
    pass.entryCount = 2;
    pass.clock = u"0:1:5";
    // No record is made while the pass has no answers.
    EXPECT_FALSE(RecordOf(pass, "2026-12-17T12:30:00+03:00"));
    pass.answers = 1;
    pass.figures = {1, 0, 3, 0};
    const auto line = RecordOf(pass, "2026-12-17T12:30:00+03:00");
    ASSERT_TRUE(line);
    // The clock 0:1:5 becomes 65 seconds, and the four figures are written as correct words,
    // incorrect words, correct letters and incorrect letters, followed by the ending.
    EXPECT_EQ(FormatJournalLine(*line), "2026-12-17T12:30:00+03:00\t/b/pets.qrv\t2\t1\t0\t3\t0\t65\tdone\n");
}

// A pass on each side of every bound of the 8 weeks, in Moscow (3 hours ahead of UTC, no summer time).
TEST(ProgressDailyFigures, PassesAddUpOnTheLocalDayTheyEndedOn) {
    // Day bounds follow TZ: in Moscow each local day starts at 21:00 UTC on the day before.
    const test::ScopedEnvironment zone("TZ", "Europe/Moscow");
    const Journal journal = ParseJournal(
        "2026-10-22T23:59:59+03:00\t/b/fox.qrv\t9\t9\t0\t30\t0\t60\tdone\n"      // before the first day
        "2026-10-23T00:00:00+03:00\t/b/fox.qrv\t9\t6\t2\t30\t5\t60\tdone\n"      // the first day
        "2026-12-16T23:59:00+03:00\t/b/fox.qrv\t9\t3\t1\t30\t2\t60\tdone\n"      // yesterday
        "2026-12-17T00:30:00+03:00\t/b/fox.qrv\t9\t5\t5\t30\t9\t60\tfinished\n"  // today
        "2026-12-16T22:30:00+01:00\t/b/cat.qrv\t4\t4\t0\t12\t0\t20\tdone\n"      // 00:30 in Moscow: today
        "2026-12-17T23:00:00+03:00\t/b/cat.qrv\t4\t1\t3\t12\t7\t20\tdone\n"      // later today
        "2026-12-18T00:00:00+03:00\t/b/cat.qrv\t4\t4\t0\t12\t0\t20\tdone\n");    // tomorrow
    // 09:30 UTC is 12:30 in Moscow, so today is the last of the 56 days.
    const kit::Seconds now = *kit::ParseUtcTime("2026-12-17T09:30:00Z");

    // std::nullopt takes passes of every base into account.
    const auto all = DailyFigures(journal, std::nullopt, now);
    ASSERT_EQ(all.size(), 56u);
    EXPECT_EQ(kit::FormatUtcTime(all.front().start), "2026-10-22T21:00:00Z");
    EXPECT_EQ(all.front().monthDay, 23);
    EXPECT_EQ(all.front().month, 10);
    EXPECT_EQ(all.back().monthDay, 17);
    EXPECT_EQ(all.back().month, 12);
    // On the first day, 6 + 2 = 8 words were answered, and 6 / 8 gives 75%.
    EXPECT_EQ(all.front().WordsAnswered(), 8);
    EXPECT_EQ(all.front().Accuracy(), 75.0);
    EXPECT_EQ(all[54].passes, 1);
    // Today holds three passes: the +01:00 line, at 00:30 in Moscow, joins the two Moscow passes.
    // That gives 5 + 4 + 1 = 10 correct and 5 + 0 + 3 = 8 incorrect words; the midnight pass
    // belongs to tomorrow and is left out.
    EXPECT_EQ(all.back().passes, 3);
    EXPECT_EQ(all.back().correctWords, 10);
    EXPECT_EQ(all.back().incorrectWords, 8);
    int withPasses = 0;
    for (const DayFigures& day : all) withPasses += day.passes > 0;
    EXPECT_EQ(withPasses, 3);
    // A day without answers has no accuracy, not 0%.
    EXPECT_FALSE(all[1].Accuracy());

    // Index 1 is the cat base. Today it has 4 + 1 = 5 correct and 0 + 3 = 3 incorrect words, so
    // accuracy is 5 / 8 = 62.5%.
    const auto cats = DailyFigures(journal, 1u, now);
    EXPECT_EQ(cats.back().passes, 2);
    EXPECT_EQ(cats.back().Accuracy(), 62.5);
    EXPECT_EQ(cats[54].passes, 0);
}

// A journal edited by hand to absurd figures is drawn at a ceiling, never summed past what a number holds.
TEST(ProgressDailyFigures, AbsurdFiguresAddUpToACeilingWithoutOverflowing) {
    const test::ScopedEnvironment zone("TZ", "Europe/Moscow");
    const std::string huge = "2026-12-17T10:00:00+03:00\t/b/fox.qrv\t9\t999999999999999999\t999999999999999999\t30\t0\t60\tdone\n";
    const Journal journal = ParseJournal(huge + huge + huge);
    ASSERT_EQ(journal.passes.size(), 3u);
    const auto days = DailyFigures(journal, std::nullopt, *kit::ParseUtcTime("2026-12-17T09:30:00Z"));
    // Three passes of nearly 10^18 words each are capped at 10^18, not summed past what int64_t
    // holds; equal correct and incorrect counts give 50%.
    EXPECT_EQ(days.back().correctWords, 1'000'000'000'000'000);
    EXPECT_EQ(days.back().Accuracy(), 50.0);
    EXPECT_EQ(WordsAxisFor(days.back().WordsAnswered()).top, 2'000'000'000'000'000);
}

TEST(ProgressDailyFigures, TheWordsAxisTakesTheBusiestDayInAtMostFourRoundSteps) {
    const struct {
        int64_t most, step, top;
    } cases[] = {
        {0, 1, 1},  {1, 1, 1},    {3, 1, 3},      {4, 1, 4},         {5, 2, 6},
        {9, 5, 10}, {37, 10, 40}, {120, 50, 150}, {1000, 500, 1000}, {INT64_MAX, 500'000'000'000'000, 2'000'000'000'000'000},
    };
    for (const auto& c : cases) {
        // As the cases show, the step is 1, 2 or 5 times a power of ten, and the top is the first
        // multiple of the step at or above the busiest day, within four steps: 37 gives steps of
        // 10 and a top of 40. INT64_MAX is drawn at the same ceiling of 2 × 10^18.
        const WordsAxis axis = WordsAxisFor(c.most);
        EXPECT_EQ(axis.step, c.step) << c.most;
        EXPECT_EQ(axis.top, c.top) << c.most;
    }
}

}  // namespace
}  // namespace qrv::progress
