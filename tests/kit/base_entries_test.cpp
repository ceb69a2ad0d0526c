/*
 * Tests how base bytes become entries of word, transcription and translation, three lines each
 * with CRLF or LF breaks, and how a file on disk is read the same way. TrainedEntries stops at the
 * first entry whose three lines are all empty and keeps at most 300, BaseBytes writes entries
 * back, and TrainedBase serves them by number from 1.
 */
#include "kit/base_entries.h"

#include <gtest/gtest.h>

#include "kit/trained_base.h"
#include "support/program_folder.h"

namespace qrv::kit {
namespace {

namespace fs = std::filesystem;

// Builds count entries with an empty transcription, so none is ever all empty: count 2 and word
// "w" give "w1\n\nt\nw2\n\nt\n".
std::string Entries(int count, const char* word) {
    std::string bytes;
    for (int n = 1; n <= count; ++n) bytes += std::string(word) + std::to_string(n) + "\n\n" + "t\n";
    return bytes;
}

TEST(BaseEntries, TheTrainerTakesAtMost300EntriesUpToTheFirstEmptyOne) {
    const struct {
        std::string bytes;
        size_t count;
    } cases[] = {
        {"cat\r\n[kæt]\r\nкот\r\ndog\r\n\r\nпёс", 2},
        {"cat\n[kæt]\nкот\n\n\n\ndog\n\nпёс\n", 1},
        {"", 0},
        {Entries(300, "w"), 300},
        {Entries(301, "w"), 300},
    };
    // The first case counts 2 because dog has only its transcription empty; the second counts 1
    // because the three empty lines after кот form an all-empty entry.
    for (const auto& c : cases) EXPECT_EQ(TrainedEntries(c.bytes).size(), c.count) << c.bytes.substr(0, 20);
    EXPECT_EQ(TrainedEntries("cat\r\n[kæt]\r\nкот\r\n").front(), (BaseEntry{u"cat", u"[kæt]", u"кот"}));
    // A byte that is not valid UTF-8 leaves the word empty, yet the entry stays because its other
    // lines are not empty.
    EXPECT_EQ(TrainedEntries("\xff\n[k]\nкот\n").front(), (BaseEntry{u"", u"[k]", u"кот"}));
}

TEST(BaseEntries, AFileIsReadAsTheTrainerReadsItOrNotAtAll) {
    test::ProgramFolder folder;
    const fs::path big = folder.WriteBase("big.qrv", Entries(320, "w"));
    EXPECT_EQ(ReadTrainedEntries(big)->size(), 300u);
    EXPECT_EQ(ReadAllEntries(big)->size(), 301u);  // the deciding start of the file holds 301 entries
    EXPECT_EQ(ReadAllEntries(big)->back().word, u"w301");
    const fs::path binary = folder.WriteBase("utf16.qrv", std::string("c\0a\0t\0", 6));
    for (const fs::path& none : {binary, folder.path / "Bases", folder.path / "missing.qrv"}) {
        EXPECT_EQ(ReadTrainedEntries(none), std::nullopt) << none;
        EXPECT_EQ(ReadAllEntries(none), std::nullopt) << none;
        EXPECT_EQ(TrainedBase(none).Count(), 0) << none;
    }
}

TEST(BaseEntries, WrittenEntriesReadBackAndEmptyOnesAreLeftOut) {
    const std::vector<BaseEntry> entries = {
        {u"cat", u"[kæt]", u"кот"}, {u"", u"", u""}, {u"dog", u"", u"пёс"}, {u"", u"", u"owl"}};
    const std::string bytes = BaseBytes(entries);
    // The all-empty entry is not written, while one holding only a translation keeps its two empty
    // lines.
    EXPECT_EQ(bytes, "cat\r\n[kæt]\r\nкот\r\ndog\r\n\r\nпёс\r\n\r\n\r\nowl\r\n");
    EXPECT_EQ(TrainedEntries(bytes), (std::vector<BaseEntry>{entries[0], entries[2], entries[3]}));
    EXPECT_EQ(BaseBytes({}), "");
}

TEST(BaseEntries, ATrainedBaseNamesItsEntriesFromOneAndNothingOutside) {
    test::ProgramFolder folder;
    const TrainedBase base(folder.WriteBase("pets.qrv", "cat\n[kæt]\nкот\ndog\n\nпёс\ncat\n\nкошка\n"));
    EXPECT_EQ(base.Count(), 3);
    EXPECT_EQ(base.Word(1), u"cat");
    EXPECT_EQ(base.Transcription(1), u"[kæt]");
    EXPECT_EQ(base.Translation(3), u"кошка");
    for (int outside : {0, 4, -1}) EXPECT_EQ(base.Word(outside), u"") << outside;
    EXPECT_EQ(base.Find(u"cat", u"кошка"), 3);
    EXPECT_EQ(base.Find(u"cat", u"пёс"), 0);
}

}  // namespace
}  // namespace qrv::kit
