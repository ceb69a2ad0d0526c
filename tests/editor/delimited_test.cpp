/*
 * Tests delimited text import and export end to end: GuessImportOptions guesses the separator,
 * header flag and column mapping from raw bytes, ReadSource or ReadDelimited turns the bytes into
 * a SourceTable of cells, and MapRows maps that table into entries of word, transcription and
 * translation. The export half checks that FormatCsv and FormatTsv output reads back unchanged
 * through the same import path. Most checks are table-driven, and each case asserts the guessed
 * header flag as well as the mapped entries.
 */
#include "editor/delimited.h"

#include "editor/import.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace qrv::editor {
namespace {

using Triple = std::array<std::string, 3>;

// Each entry's three cells go through ToStore so the expectations can be written as plain narrow
// string literals, ordered word, transcription, translation.
std::vector<Triple> Triples(const std::vector<Entry>& entries) {
    std::vector<Triple> triples;
    for (const Entry& entry : entries)
        triples.push_back({ToStore(entry.cells[0]), ToStore(entry.cells[1]), ToStore(entry.cells[2])});
    return triples;
}

// Runs the same two steps an import does, delimited reading and then mapping, so each test checks
// the guessed options and the mapping together; the last argument is true in every call here.
MappedRows Imported(std::string_view data, const ImportOptions& options) {
    return MapRows(ReadSource(SourceFormat::Delimited, data, options), options.mapping, true);
}

// Every case starts from GuessImportOptions, so nothing is set by hand. A two-column row fills the
// first and third cells, e.g. "cat,кошка" gives {"cat", "", "кошка"}.
TEST(CsvImport, RealWorldShapes) {
    struct Case {
        const char* name;
        std::string data;
        std::vector<Triple> entries;
        bool header;
        // Counts quoted line breaks that were joined into spaces; only the case with CR LF inside
        // quotes expects 1.
        int joinedLineBreaks = 0;
    } cases[] = {
        {"quoted commas", "\"house, home\",дом\n", {{"house, home", "", "дом"}}, false},
        {"quotes inside quotes",
         "\"say \"\"hi\"\"\",\"сказать \"\"привет\"\"\"\n",
         {{"say \"hi\"", "", "сказать \"привет\""}},
         false},
        {"BOM and header", "\xEF\xBB\xBFword,translation\r\ncat,кошка\r\n", {{"cat", "", "кошка"}}, true},
        {"CR LF and three columns",
         "cat,[kæt],кошка\r\ndog,[dɒɡ],собака\r\n",
         {{"cat", "[kæt]", "кошка"}, {"dog", "[dɒɡ]", "собака"}},
         false},
        {"semicolons, as spreadsheets write in many locales",
         "Слово;Перевод\nhouse;дом\n\"a;b\";c\n",
         {{"house", "", "дом"}, {"a;b", "", "c"}},
         true},
        {"tabs", "cat\t[kæt]\tкошка\n", {{"cat", "[kæt]", "кошка"}}, false},
        {"ragged rows",
         "a,[a],1\nb\nc,[c]\nd,[d],4,extra\n",
         {{"a", "[a]", "1"}, {"b", "", ""}, {"c", "[c]", ""}, {"d", "[d]", "4"}},
         false},
        {"blank lines and a last line without line end",
         "\n\ncat,кошка\n\n\ndog,собака",
         {{"cat", "", "кошка"}, {"dog", "", "собака"}},
         false},
        {"a quoted line break becomes a space", "\"two\r\nlines\",x\n", {{"two lines", "", "x"}}, false, 1},
        {"old Mac line ends", "a,1\rb,2\r", {{"a", "", "1"}, {"b", "", "2"}}, false},
        {"a stray quote inside a field is kept", "5\" floppy,дискета\n", {{"5\" floppy", "", "дискета"}}, false},
        {"unquoted blanks are squeezed, quoted ones kept",
         "  two   words ,\"  as  written \"\n",
         {{"two words", "", "  as  written "}},
         false},
        {"a row of separators only is no row", ",,,,\ncat,кошка\n", {{"cat", "", "кошка"}}, false},
        {"empty file", "", {}, false},
        {"BOM only", "\xEF\xBB\xBF", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportOptions options = GuessImportOptions(c.data);
        EXPECT_EQ(options.headerRow, c.header);
        const MappedRows result = Imported(c.data, options);
        EXPECT_EQ(Triples(result.entries), c.entries);
        EXPECT_EQ(result.joinedLineBreaks, static_cast<size_t>(c.joinedLineBreaks));
    }
}

// "id" is not a header name the guess knows, so the test forces the header and maps word from
// column 2 and translation from column 1, with -1 leaving transcription empty. Row "2,," has no
// text in the mapped columns, so it is counted in emptyRows instead of becoming an entry.
TEST(CsvImport, MappingChoosesTheColumns) {
    const std::string data = "id,translation,word\n1,кошка,cat\n2,,\n";
    ImportOptions options = GuessImportOptions(data);
    EXPECT_FALSE(options.headerRow) << "\"id\" is no column name of ours";
    options.headerRow = true;
    options.mapping.source = {2, -1, 1};
    const MappedRows result = Imported(data, options);
    EXPECT_EQ(Triples(result.entries), (std::vector<Triple>{{"cat", "", "кошка"}}));
    EXPECT_EQ(result.emptyRows, 1u);
}

TEST(CsvImport, ProgressIsReportedAndCanStopTheImport) {
    std::string data;
    // 20000 lines make the input long enough for more than three progress reports; every report
    // carries the whole data size as total, and the last one has done equal to that size.
    for (int i = 0; i < 20000; ++i) data += "word" + std::to_string(i) + ",translation\n";
    std::vector<size_t> reports;
    ParseOptions options;
    const SourceTable whole = ReadDelimited(data, options, [&](size_t done, size_t total) {
        EXPECT_EQ(total, data.size());
        reports.push_back(done);
        return true;
    });
    EXPECT_EQ(whole.RowCount(), 20000u);
    EXPECT_GT(reports.size(), 3u);
    EXPECT_EQ(reports.back(), data.size());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));

    // The callback returns true only while done is 0, so the first later report stops the read and
    // the table reports Cancelled.
    const SourceTable stopped = ReadDelimited(data, options, [](size_t done, size_t) { return done == 0; });
    EXPECT_EQ(stopped.failure.problem, ReadProblem::Cancelled);
}

// Only cells with text are stored: a file of separators costs nothing, and a row wider than any word list
// is refused at once, however long it would go on.
TEST(CsvImport, SeparatorsCostNothingAndTooManyColumnsAreALimit) {
    // For 1 KiB, 1 MiB and 8 MiB, a line of commas alone adds no row and stores almost nothing.
    // "a", the commas and "b" make size + 1 columns, which the test expects to exceed kMaxColumns
    // at every size; the failure then carries that limit as its number.
    for (size_t size : {size_t{1} << 10, size_t{1} << 20, size_t{8} << 20}) {
        SCOPED_TRACE(size);
        const SourceTable commas = ReadDelimited(std::string(size, ',') + "\nword,translation\n", {});
        EXPECT_FALSE(commas.failure);
        EXPECT_EQ(commas.RowCount(), 1u);
        EXPECT_LT(commas.StoredBytes(), size_t{1} << 10);
        const SourceTable wide = ReadDelimited("a" + std::string(size, ',') + "b\n", {});
        EXPECT_EQ(wide.failure.problem, ReadProblem::TooManyColumns);
        EXPECT_EQ(wide.failure.number, kMaxColumns);
    }
    std::string sparse;
    // Each line is "w", 998 commas and "t": 999 columns but only two cells with text, so stored
    // bytes must stay below a fifth of the input.
    for (int row = 0; row < 1000; ++row) sparse += "w" + std::string(998, ',') + "t\n";
    const SourceTable table = ReadDelimited(sparse, {});
    EXPECT_EQ(table.columns.size(), 999u);
    EXPECT_LT(table.StoredBytes(), sparse.size() / 5) << "two cells a row, not a thousand";
}

TEST(CsvImport, TextThatIsNotUtf8IsRefusedWithItsLine) {
    // The third line holds a malformed two-byte sequence, so the failure number is the line,
    // counted from 1.
    const SourceTable table = ReadDelimited("a,b\nc,d\ne,\xC3\x28\n", {});
    EXPECT_EQ(table.failure.problem, ReadProblem::InvalidUtf8);
    EXPECT_EQ(table.failure.number, 3u);
    EXPECT_EQ(ReadDelimited("\xED\xA0\x80\n", {}).failure.number, 1u) << "a surrogate is not UTF-8";
    EXPECT_FALSE(ReadDelimited("\xF0\x9F\x98\x80,\xD0\xB4\n", {}).failure);
}

TEST(CsvExport, ReadsBackAsWritten) {
    const std::vector<Entry> entries = {{{u"a, b", u"\"q\"", u"x;y"}, {}},
                                        {{u" padded ", u"", u"tab\there"}, {}},
                                        {{u"", u"", u""}, {}},
                                        {{u"кот", u"[kot]", u"cat"}, {}}};
    // The header is exactly 32 bytes: 30 characters plus CR LF.
    const std::string csv = FormatCsv(entries).bytes;
    EXPECT_EQ(csv.substr(0, 32), "word,transcription,translation\r\n");
    // The guess must find the header and mapping in the exported file by itself. The all-empty
    // entry is not written, so back[2] matches entries[3].
    const MappedRows back = Imported(csv, GuessImportOptions(csv));
    ASSERT_EQ(back.entries.size(), 3u) << "the empty entry is not exported";
    EXPECT_EQ(back.entries[0].cells, entries[0].cells);
    EXPECT_EQ(back.entries[1].cells, entries[1].cells);
    EXPECT_EQ(back.entries[2].cells, entries[3].cells);
}

TEST(ClipboardRows, TabSeparatedBothWays) {
    const std::vector<Entry> entries = {
        {{u"a\tb", u"", u"\"x\""}, {}}, {{u"", u"", u""}, {}}, {{u"c", u"d", u"e"}, {}}};
    // Cells holding a tab or a quote are quoted, with inner quotes doubled. The empty entry is
    // still written as two tabs, but ParseTsv drops it again.
    const std::u16string tsv = FormatTsv(entries);
    EXPECT_EQ(tsv, u"\"a\tb\"\t\t\"\"\"x\"\"\"\n\t\t\nc\td\te\n");
    const std::vector<Entry> back = ParseTsv(tsv);
    ASSERT_EQ(back.size(), 2u) << "a row without text is no row";
    EXPECT_EQ(back[0].cells, entries[0].cells);
    EXPECT_EQ(back[1].cells, entries[2].cells);

    // From a spreadsheet: CR LF, rows of one or four cells; a line break always starts a new row.
    const std::vector<Entry> pasted = ParseTsv(u"one\r\nw\tt\tr\textra\r\n\"open quote\nnext\tx\n");
    ASSERT_EQ(pasted.size(), 4u);
    EXPECT_EQ(pasted[0].cells, (std::array<std::u16string, 3>{u"one", u"", u""}));
    EXPECT_EQ(pasted[1].cells, (std::array<std::u16string, 3>{u"w", u"t", u"r"}));
    // The quote at the start of "open quote" is never closed, yet the line break still ends the
    // row; the cell keeps the text without the quote.
    EXPECT_EQ(pasted[2].cells[0], u"open quote");
    EXPECT_EQ(pasted[3].cells, (std::array<std::u16string, 3>{u"next", u"x", u""}));
}

}  // namespace
}  // namespace qrv::editor
