/*
 * Checks how a base file's bytes become word, transcription and translation triples in BaseLists
 * slots. ReadBaseEntries fills slots from 1 in groups of three lines and leaves an all-empty entry
 * after the last one it reads. CountBaseLines counts lines on its own, whatever the reader stopped
 * at. The fixture fills every slot with kOld first, so each case also shows which slots were left
 * alone. Table cases cover line ends, invalid UTF-8, the 300-slot limit with its leftOut flag,
 * slots out of range, and fixed-seed random junk that must keep the reader's invariants.
 */
#include "training/base_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/text.h"

namespace qrv {
namespace {

// The defaulted == lets a whole slot be checked in one EXPECT_EQ, and PrintTo below makes gtest
// print a failing slot as stored text.
struct Entry {
    std::u16string word;
    std::u16string transcription;
    std::u16string translation;
    bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& e, std::ostream* os) {
    *os << "{" << ToStore(e.word) << " | " << ToStore(e.transcription) << " | " << ToStore(e.translation) << "}";
}

// kEmpty is what a terminator slot reads as; kOld only marks slots that no read has touched.
const Entry kEmpty{};
const Entry kOld{u"old", u"[old]", u"alt"};

// Lists that still hold an earlier, longer base, so every case also shows which slots it wrote.
class BaseFileTest : public ::testing::Test {
protected:
    // The table-driven tests call this again before each case, so slots written by one case never
    // show up in the next.
    void SetUp() override {
        for (int slot = 1; slot <= BaseLists::kSlots; ++slot)
            lists.Store(slot, kOld.word, kOld.transcription, kOld.translation);
    }

    Entry SlotOf(int slot) const { return {lists.Word(slot), lists.Transcription(slot), lists.Translation(slot)}; }

    BaseLists lists;
};

// Entry k is the lines wk, [tk] and rk, each ended by lineEnd, so NumberedBase(2, "\n") is 6 lines
// and 22 bytes.
std::string NumberedBase(int entries, const char* lineEnd) {
    std::string data;
    for (int k = 1; k <= entries; ++k) {
        const std::string n = std::to_string(k);
        data += "w" + n + lineEnd + "[t" + n + "]" + lineEnd + "r" + n + lineEnd;
    }
    return data;
}

// Matches what reading NumberedBase leaves in slot k.
Entry NumberedEntry(int k) {
    const std::u16string n = IntToText(k);
    return {u"w" + n, u"[t" + n + u"]", u"r" + n};
}

struct ReadCase {
    const char* name;
    std::string data;
    int entriesRead;
    int64_t lines;
    std::vector<Entry> slots;  // slots 1.. as read, terminator included; the next slot must still be old
};

std::vector<ReadCase> ReadCases() {
    // substr drops the last two bytes, the final "\r\n", to test a file that ends without a line
    // end.
    const std::string five = NumberedBase(5, "\r\n");
    const std::vector<Entry> fiveSlots = {NumberedEntry(1), NumberedEntry(2), NumberedEntry(3),
                                          NumberedEntry(4), NumberedEntry(5), kEmpty};
    // In "seven lines", two full entries plus "w3" give a third entry with only a word and the
    // terminator in slot 4. A blank entry stops the reading even with more after it. The legacy
    // case reads nothing because its first entry comes out empty. A lone CR is dropped from the
    // text but still ends a line for CountBaseLines.
    return {
        {"five entries without final line end", five.substr(0, five.size() - 2), 5, 15, fiveSlots},
        {"five entries with final line end", five, 5, 15, fiveSlots},
        {"five entries with LF line ends", NumberedBase(5, "\n"), 5, 15, fiveSlots},
        {"seven lines",
         NumberedBase(2, "\r\n") + "w3",
         3,
         7,
         {NumberedEntry(1), NumberedEntry(2), {u"w3", u"", u""}, kEmpty}},
        {"empty entry in the middle ends the reading",
         "a\r\n[b]\r\nc\r\n\r\n\r\n\r\nd\r\n[e]\r\nf\r\n",
         1,
         9,
         {{u"a", u"[b]", u"c"}, kEmpty}},
        {"empty file", "", 0, 0, {kEmpty}},
        {"lone line end", "\r\n", 0, 1, {kEmpty}},
        {"legacy 8-bit first entry",
         "M\xFC"
         "ller\r\n[\xE6]\r\n\xEC\xE5\xEB\xFC\xED\xE8\xEA\r\nzwei\r\n[tsvai]\r\ntwo\r\n",
         0,
         6,
         {kEmpty}},
        {"bom stays in the first word",
         "\xEF\xBB\xBFhouse\r\n[ha\xCA\x8As]\r\n\xD0\xB4\xD0\xBE\xD0\xBC\r\n",
         1,
         3,
         {{u"\xFEFFhouse", u"[haʊs]", u"дом"}, kEmpty}},
        {"lone CR dropped from the line but counted as a line end",
         "ho\ruse\r\n[ha\r\xCA\x8As]\ndom",
         1,
         5,
         {{u"house", u"[haʊs]", u"dom"}, kEmpty}},
        {"CR CR LF", "a\r\r\nb\nc", 1, 4, {{u"a", u"b", u"c"}, kEmpty}},
        {"truncated multibyte empties only its line",
         "Haus\xD0\r\n[ha\xCA\x8As]\r\n\xD0\xB4\xD0\xBE\xD0\xBC\r\nx\r\ny\r\nz\r\n",
         2,
         6,
         {{u"", u"[haʊs]", u"дом"}, {u"x", u"y", u"z"}, kEmpty}},
        {"entry of malformed lines ends the reading",
         "a\nb\nc\n\xD0\n\x80\n\xFF\nd\ne\nf\n",
         1,
         9,
         {{u"a", u"b", u"c"}, kEmpty}},
        {"emoji in a translation",
         "apple\n[\xCB\x88\xC3\xA6pl]\n\xF0\x9F\x8D\x8E\n",
         1,
         3,
         {{u"apple", u"[ˈæpl]", u"\U0001F34E"}, kEmpty}},
    };
}

TEST_F(BaseFileTest, ReadsEntriesUpToTheTerminatorAndCountsEveryLine) {
    for (const ReadCase& c : ReadCases()) {
        SCOPED_TRACE(c.name);
        SetUp();
        const BaseReadResult result = ReadBaseEntries(c.data, lists);
        EXPECT_EQ(result.entriesRead, c.entriesRead);
        EXPECT_FALSE(result.leftOut);
        // Counting is separate from reading: the case with an empty entry in the middle reads 1
        // entry but counts 9 lines.
        EXPECT_EQ(CountBaseLines(c.data), c.lines);
        for (size_t i = 0; i < c.slots.size(); ++i)
            EXPECT_EQ(SlotOf(static_cast<int>(i) + 1), c.slots[i]) << "slot " << i + 1;
        // Slot n+1 still holding kOld shows the reader writes nothing past its terminator.
        EXPECT_EQ(SlotOf(static_cast<int>(c.slots.size()) + 1), kOld) << "slot after the terminator";
    }
}

// CR, LF and CRLF each end one line, and trailing text without a line end is a line too. "\n\r"
// counts as two because only a CR followed by LF pairs up.
TEST(CountBaseLinesTest, CountsCrLfAndCrLfAsLineEnds) {
    const struct {
        std::string data;
        int64_t lines;
    } cases[] = {
        {"", 0},     {"a", 1},    {"a\n", 1},      {"a\r", 1},  {"a\r\n", 1},  {"\n", 1},
        {"\n\n", 2}, {"\r\r", 2}, {"\r\n\r\n", 2}, {"\n\r", 2}, {"a\n\rb", 3}, {"a\r\nb", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(CountBaseLines(c.data), c.lines) << "\"" << c.data << "\"";
}

struct LongBaseCase {
    const char* name;
    std::string data;
    int entriesRead;
    bool leftOut;
};

TEST_F(BaseFileTest, LongBasesFillThreeHundredSlotsAndTellWhatWasLeftOut) {
    // leftOut is true only when an entry past slot 300 has content: a blank or all-malformed 301st
    // entry leaves it false, and a lone word sets it.
    const LongBaseCase cases[] = {
        {"exactly 300", NumberedBase(300, "\r\n"), 300, false},
        {"300 and a blank entry", NumberedBase(300, "\r\n") + "\r\n\r\n\r\n", 300, false},
        {"301", NumberedBase(301, "\r\n"), 300, true},
        {"301st entry only a word", NumberedBase(300, "\r\n") + "more", 300, true},
        {"301st entry malformed", NumberedBase(300, "\r\n") + "\xFF\r\n\x80\r\n\xD0\r\n", 300, false},
        {"500", NumberedBase(500, "\n"), 300, true},
    };
    for (const LongBaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const BaseReadResult result = ReadBaseEntries(c.data, lists);
        EXPECT_EQ(result.entriesRead, c.entriesRead);
        EXPECT_EQ(result.leftOut, c.leftOut);
        EXPECT_EQ(SlotOf(1), NumberedEntry(1));
        EXPECT_EQ(SlotOf(300), NumberedEntry(300));
        // Slot 301 lies outside the lists, so it reads empty whatever was read.
        EXPECT_EQ(SlotOf(301), kEmpty);
    }
    // Line counting is not capped at the slots: 500 entries times 3 lines is 1500.
    EXPECT_EQ(CountBaseLines(NumberedBase(500, "\n")), 1500);
}

TEST_F(BaseFileTest, ShorterBaseLeavesTheSlotsAboveItsTerminator) {
    ReadBaseEntries(NumberedBase(10, "\r\n"), lists);
    // The short base writes slot 1 and its terminator in slot 2. Slots 3 to 11 keep the longer
    // base and its terminator, and slot 12 keeps the fixture's filler.
    ReadBaseEntries("a\r\nb\r\nc\r\n", lists);
    EXPECT_EQ(SlotOf(1), (Entry{u"a", u"b", u"c"}));
    EXPECT_EQ(SlotOf(2), kEmpty);
    EXPECT_EQ(SlotOf(3), NumberedEntry(3));
    EXPECT_EQ(SlotOf(10), NumberedEntry(10));
    EXPECT_EQ(SlotOf(11), kEmpty);  // the longer base's terminator
    EXPECT_EQ(SlotOf(12), kOld);
}

TEST(BaseListsTest, SlotsOutsideOneToThreeHundredReadEmptyAndIgnoreWrites) {
    BaseLists lists;
    for (int slot : {-1, 0, 301, 1000}) lists.Store(slot, u"w", u"t", u"r");
    for (int slot : {-1, 0, 1, 300, 301, 1000}) {
        EXPECT_EQ(lists.Word(slot), u"") << slot;
        EXPECT_EQ(lists.Transcription(slot), u"") << slot;
        EXPECT_EQ(lists.Translation(slot), u"") << slot;
    }
    // 300 is the last slot that takes writes.
    lists.Store(300, u"w", u"t", u"r");
    EXPECT_EQ(lists.Translation(300), u"r");
}

// A 10 MiB line with no line end still becomes slot 1's word, an entry with only a word.
TEST(BaseFileStressTest, TenMegabyteSingleLine) {
    const std::string line(10 * 1024 * 1024, 'x');
    BaseLists lists;
    const BaseReadResult result = ReadBaseEntries(line, lists);
    EXPECT_EQ(result.entriesRead, 1);
    EXPECT_EQ(lists.Word(1).size(), line.size());
    EXPECT_EQ(lists.Transcription(1), u"");
    EXPECT_EQ(CountBaseLines(line), 1);
}

// 256 KiB of uniformly random bytes, mostly invalid UTF-8, so the reader usually stops early.
std::string RandomBytes(std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string junk(256 * 1024, '\0');
    for (char& c : junk) c = static_cast<char>(byte(random));
    return junk;
}

// Short lines of valid and broken UTF-8 with stray CRs, so that the reader gets past a few entries.
std::string RandomLines(std::mt19937& random) {
    // The weights total 33, so "abc" is picked about 20 times in 33 and the broken lead byte once.
    const std::string tokens[] = {"abc", "\xD0\xB4", "\xF0\x9F\x98\x80", "\r", "\n", "\r\n", "\xD0"};
    std::discrete_distribution<size_t> pick({20, 5, 2, 1, 2, 2, 1});
    std::string junk;
    while (junk.size() < 256 * 1024) junk += tokens[pick(random)];
    return junk;
}

TEST(BaseFileStressTest, JunkStopsAtTheFirstEmptyEntryWithinTheLists) {
    // The fixed seed makes a failing round repeat exactly.
    std::mt19937 random(20240611);
    for (int round = 0; round < 8; ++round) {
        // Even rounds use raw bytes and odd rounds use token lines, four of each.
        const std::string junk = round % 2 == 0 ? RandomBytes(random) : RandomLines(random);
        BaseLists lists;
        const BaseReadResult result = ReadBaseEntries(junk, lists);
        ASSERT_LE(result.entriesRead, BaseLists::kSlots);
        // Every slot counted as read must hold some text, and the slot after it must be the empty
        // terminator.
        for (int slot = 1; slot <= result.entriesRead; ++slot) {
            EXPECT_FALSE(lists.Word(slot).empty() && lists.Transcription(slot).empty() &&
                         lists.Translation(slot).empty());
        }
        const int next = result.entriesRead + 1;
        EXPECT_TRUE(lists.Word(next).empty() && lists.Transcription(next).empty() && lists.Translation(next).empty());
    }
}

}  // namespace
}  // namespace qrv
