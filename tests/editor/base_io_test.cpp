#include "editor/base_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/text.h"
#include "support/fake_editor_shell.h"
#include "training/base_file.h"

namespace qrv::editor {
namespace {

using test::ReadBytes;
using test::TempFolder;

Entry E(const char* word, const char* transcription, const char* translation) {
    return Entry{{U16(word), U16(transcription), U16(translation)}, {}};
}

std::vector<std::filesystem::path> SampleBases() {
    std::vector<std::filesystem::path> bases;
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(QRV_SOURCE_DIR) / "bases"))
        bases.push_back(file.path());
    return bases;
}

TEST(BaseRoundTrip, TrainerFilesComeBackByteForByte) {
    std::vector<std::string> files;
    for (const auto& base : SampleBases()) files.push_back(ReadBytes(base));
    ASSERT_FALSE(files.empty());
    // Cyrillic, IPA, a four-byte character, a tab, and a BOM that the trainer reads as part of the first word.
    files.push_back(
        "\xEF\xBB\xBFHaus\r\n[ha\xCA\x8As]\r\n\xD0\xB4\xD0\xBE\xD0\xBC\r\n"
        "smile\r\n\r\n\xF0\x9F\x98\x80\tgrin\r\n");
    for (const std::string& bytes : files) {
        const LoadedBase loaded = ReadBaseData(bytes);
        ASSERT_EQ(loaded.problem, LoadProblem::None);
        EXPECT_EQ(SerializeBase(BaseCells(loaded.entries)), bytes);
    }
}

TEST(BaseRoundTrip, ReadsWhatTheTrainerReads) {
    const std::string bytes = "a\nb\r\nc\nd\r\re\nf\n\xC3\n\n\n\nlater\nx\ny\n";
    BaseLists lists;
    const BaseReadResult trainer = ReadBaseEntries(bytes, lists);
    const LoadedBase editor = ReadBaseData(bytes);
    ASSERT_EQ(static_cast<int>(editor.entries.size()), trainer.entriesRead);
    for (int slot = 1; slot <= trainer.entriesRead; ++slot) {
        const Entry& entry = editor.entries[static_cast<size_t>(slot - 1)];
        EXPECT_EQ(entry.cells[0], lists.Word(slot));
        EXPECT_EQ(entry.cells[1], lists.Transcription(slot));
        EXPECT_EQ(entry.cells[2], lists.Translation(slot));
    }
}

TEST(BaseReading, NotesWhatTheTrainerWouldNotShow) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Entry> entries;
        int64_t linesNotLoaded;
        int undecodable;
    } cases[] = {
        {"LF line ends", "a\nb\nc\n", {E("a", "b", "c")}, 0, 0},
        {"last line without line end", "a\r\nb\r\nc", {E("a", "b", "c")}, 0, 0},
        {"lone CR dropped", "a\rx\r\nb\r\nc\r\n", {E("ax", "b", "c")}, 0, 0},
        {"an empty entry ends the base", "a\nb\nc\n\n\n\nd\ne\nf\ng\n", {E("a", "b", "c")}, 4, 0},
        {"invalid UTF-8 reads as empty", "w\xC3\n\xFF\nt\n", {E("", "", "t")}, 0, 2},
        {"an entry of invalid lines ends the base", "a\nb\nc\n\xC3\n\xC3\n\xC3\nd\ne\nf\n", {E("a", "b", "c")}, 3, 0},
        {"seven lines: the seventh is a word alone",
         "1\n2\n3\n4\n5\n6\n7\n",
         {E("1", "2", "3"), E("4", "5", "6"), E("7", "", "")},
         0,
         0},
        {"empty file", "", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadedBase loaded = ReadBaseData(c.bytes);
        ASSERT_EQ(loaded.entries.size(), c.entries.size());
        for (size_t i = 0; i < c.entries.size(); ++i) EXPECT_EQ(loaded.entries[i].cells, c.entries[i].cells);
        EXPECT_EQ(loaded.linesNotLoaded, c.linesNotLoaded);
        EXPECT_EQ(loaded.undecodableLines, c.undecodable);
    }
    const LoadedBase marked = ReadBaseData("w\xC3\n\xFF\nt\n");
    EXPECT_EQ(marked.entries[0].undecodable, (std::array<bool, 3>{true, true, false}));
}

TEST(BaseReading, RefusesWhatIsNoWordBase) {
    TempFolder folder;
    const auto huge = folder.path / "huge.qrv";
    { std::ofstream(huge) << "x"; }
    std::filesystem::resize_file(huge, kMaxBaseBytes + 1);
    const auto binary = folder.Write("binary.qrv", std::string("word\r\n\0\x01\x02\r\nx\r\n", 13));
    const auto pipe = folder.path / "pipe.qrv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    EXPECT_EQ(LoadBaseFile(huge).problem, LoadProblem::TooLarge);
    EXPECT_EQ(LoadBaseFile(binary).problem, LoadProblem::Binary);
    EXPECT_EQ(LoadBaseFile(pipe).problem, LoadProblem::NotAFile) << "a pipe must neither block nor load";
    EXPECT_EQ(LoadBaseFile(folder.path).problem, LoadProblem::NotAFile);
    const LoadedBase missing = LoadBaseFile(folder.path / "missing.qrv");
    EXPECT_EQ(missing.problem, LoadProblem::Unreadable);
    EXPECT_EQ(missing.reason, "No such file or directory");
}

TEST(BaseWriting, WritesOnlyWhatTheTrainerReadsRight) {
    const std::vector<Entry> entries = {E("a", "", "b"), E("", "", ""), E("c", "[c]", ""), E("", "", "")};
    EXPECT_EQ(SerializeBase(BaseCells(entries)), "a\r\n\r\nb\r\nc\r\n[c]\r\n\r\n");
    const SaveCheck check = CheckBeforeSave(entries);
    EXPECT_EQ(check.emptyEntries, 2);
    EXPECT_EQ(check.entriesWritten, 2);
    EXPECT_EQ(check.incompleteEntries, 1);
    EXPECT_FALSE(check.overTrainerLimit());
    EXPECT_TRUE(CheckBeforeSave(std::vector<Entry>(301, E("w", "", "t"))).overTrainerLimit());
    EXPECT_FALSE(CheckBeforeSave(std::vector<Entry>(300, E("w", "", "t"))).overTrainerLimit());
}

}  // namespace
}  // namespace qrv::editor
