/*
 * Tests the spy plug-in's recording helpers: how QuoteBstr prints OLE strings and how MessageText
 * and CommandText name codes. CallLog is covered from first record to file: records are numbered
 * and kept in memory until StartFile, then written in order, while onRecord hears each record
 * whatever the file's state. Its size limit, its failure to open a file and its in-memory tail of
 * recent lines are checked, along with SpyOptions loading, saving and first choices.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "spy/call_log.h"
#include "spy/record_text.h"
#include "spy/spy_options.h"
#include "support/program_folder.h"

namespace qrv::spy {
namespace {

std::string Read(const std::filesystem::path& file) {
    // Binary mode keeps line ends exactly as written.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

// An OLE string of exactly these code units, NULs included.
struct Bstr {
    // The length is passed explicitly, so embedded NULs become part of the string.
    explicit Bstr(std::u16string_view units) : text(SysAllocStringLen(units.data(), uint32_t(units.size()))) {}
    ~Bstr() { SysFreeString(text); }
    QRV_BSTR text;
};

TEST(SpyRecordText, StringsShowEveryCodeUnitAndNullApartFromEmpty) {
    const struct {
        std::u16string_view units;
        const char* shown;
    } cases[] = {
        {u"", "\"\""},
        {u"дом [haʊs]", "\"дом [haʊs]\""},
        {u"say \"hi\" \\ ok", "\"say \\\"hi\\\" \\\\ ok\""},
        {u"a\r\nb\tc", "\"a\\r\\nb\\tc\""},
        {std::u16string_view(u"a\0b", 3), "\"a\\0b\""},  // the length counts, not the first NUL
        {u"\x1b\x7f\x85", "\"\\u{001B}\\u{007F}\\u{0085}\""},
        {u"\U0001F600", "\"\xF0\x9F\x98\x80\""},
        {u"\xD800x\xDC00", "\"\\u{D800}x\\u{DC00}\""},  // lone halves of a pair
    };
    for (const auto& c : cases) EXPECT_EQ(QuoteBstr(Bstr(c.units).text), c.shown);
    // A null string prints as null, unlike the empty string, which prints as two quotes.
    EXPECT_EQ(QuoteBstr(nullptr), "null");
}

TEST(SpyRecordText, CodesAreNamedAndUnknownOnesSaySo) {
    EXPECT_EQ(MessageText(5), "5 PM_BASE_DONE");
    EXPECT_EQ(MessageText(105), "105 PM_ANSWER_ENTERED");
    // An unknown code keeps its number and says it is unknown, instead of failing.
    EXPECT_EQ(MessageText(-1), "-1 (no such notification)");
    EXPECT_EQ(CommandText(103), "103 HC_EXIT");
    EXPECT_EQ(CommandText(12), "12 (no such command)");
}

class SpyLogFile : public ::testing::Test {
protected:
    test::ProgramFolder folder;
    std::filesystem::path file = folder.path / "spy.log";
    std::filesystem::path previous = folder.path / "spy-previous.log";
};

TEST_F(SpyLogFile, RecordsWaitInMemoryUntilTheFileStartsAndAreNumberedAndIndented) {
    CallLog log;
    std::string told;
    log.onRecord = [&](const std::string& record) { told += record; };
    // Before StartFile, records are only kept in memory, as the check after the block shows.
    log.Write({"LoadPlugin", {}});
    {
        // While inside is alive, records are indented two more spaces; their fields go on lines of
        // their own, indented further.
        CallLog::Nested inside(log);
        log.Write({"GetBases -> TBases", {{"Base1", "null"}}});
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(log.State(), CallLog::FileState::Waiting);

    log.StartFile(file, previous);
    // The number follows on from the buffered records, so this one is 3.
    log.Write({"HandleMessage(8 PM_PLUGIN_STOP)", {}});
    // Numbers are right-aligned in five columns.
    const std::string expected =
        "    1 LoadPlugin\n"
        "    2   GetBases -> TBases\n"
        "            Base1 = null\n"
        "    3 HandleMessage(8 PM_PLUGIN_STOP)\n";
    EXPECT_EQ(Read(file), expected);
    EXPECT_EQ(told, expected);
    EXPECT_EQ(log.RecentText(), expected);
    EXPECT_EQ(log.State(), CallLog::FileState::Writing);
}

TEST_F(SpyLogFile, PastItsLimitTheFileSaysSoAndGrowsNoMoreWhileTheWindowStillHearsEverything) {
    const std::string record = "    1 LoadPlugin\n";
    // The record is 17 bytes, so the limit is 51 and three records fill it; the fourth is replaced
    // by one notice and the fifth adds nothing.
    CallLog log(3 * record.size());
    int told = 0;
    log.onRecord = [&](const std::string&) { ++told; };
    log.StartFile(file, previous);
    for (int n = 0; n < 5; ++n) log.Write({"LoadPlugin", {}});
    EXPECT_EQ(Read(file),
              "    1 LoadPlugin\n    2 LoadPlugin\n    3 LoadPlugin\n"
              "spy.log is full: the rest of this run is not written\n");
    // onRecord still hears all five records.
    EXPECT_EQ(told, 5);
    EXPECT_EQ(log.State(), CallLog::FileState::Full);
}

TEST_F(SpyLogFile, AFileThatCannotBeWrittenIsReportedAndNothingElseStops) {
    // Neither can the last run's log be set aside (a folder in the way) nor this one be opened.
    std::filesystem::create_directories(file);
    // A non-empty folder at the previous log's place keeps it from being replaced.
    std::filesystem::create_directories(previous / "full");
    CallLog log;
    int told = 0;
    log.onRecord = [&](const std::string&) { ++told; };
    log.StartFile(file, previous);
    log.Write({"LoadPlugin", {}});
    EXPECT_EQ(log.State(), CallLog::FileState::Failed);
    // The reason is the system's text for opening a folder as a file.
    EXPECT_EQ(log.FailReason(), "Is a directory");
    // The record still reaches onRecord although no file took it.
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(std::filesystem::is_directory(previous / "full"));
}

TEST_F(SpyLogFile, OnlyTheLastLinesStayInMemory) {
    CallLog log;
    // kRecentLines + 10 records are written, so the first ten fall out of memory.
    for (size_t n = 0; n < CallLog::kRecentLines + 10; ++n) log.Write({"AddRef", {}});
    const std::string recent = log.RecentText();
    EXPECT_EQ(std::count(recent.begin(), recent.end(), '\n'), long(CallLog::kRecentLines));
    // The oldest line kept is therefore record 11.
    EXPECT_EQ(recent.rfind("   11 AddRef\n", 0), 0u);
}

class SpyOptionsFile : public ::testing::Test {
protected:
    test::ProgramFolder folder;
    std::filesystem::path file = folder.path / "spy.ini";
};

TEST_F(SpyOptionsFile, MissingOrUnreadableChoicesAreTheReadingOnesOnly) {
    const SpyOptions first;
    // A missing file gives the same probes as a default SpyOptions.
    EXPECT_EQ(LoadOptions(file).on, first.on);
    EXPECT_TRUE(first.Has(Probe::LanguageAndFolder));
    EXPECT_TRUE(first.Has(Probe::Bases));
    EXPECT_FALSE(first.Has(Probe::Echo));
    EXPECT_FALSE(first.Has(Probe::LockAndUnlock));
    EXPECT_FALSE(first.Has(Probe::ClearAnswer));
    // "no" is not a number and "SetServiceText" has no value, so both keep their first choice;
    // "LockTraining=1" turns that probe on.
    folder.WriteFile("spy.ini", "[Spy]\nGetBases=no\nSetServiceText\nLockTraining=1\n");
    const SpyOptions read = LoadOptions(file);
    EXPECT_TRUE(read.Has(Probe::Bases));  // not a number: the first choice
    EXPECT_FALSE(read.Has(Probe::Echo));
    EXPECT_TRUE(read.Has(Probe::LockAndUnlock));
}

TEST_F(SpyOptionsFile, ChoicesAreWrittenInOneGoAndReadBack) {
    SpyOptions options;
    options.Set(Probe::Bases, false);
    options.Set(Probe::ClearAnswer, true);
    ASSERT_EQ(SaveOptions(file, options), std::nullopt);
    // Every probe is written in a fixed order with CRLF line ends, each under the name the file
    // uses for it.
    EXPECT_EQ(Read(file),
              "[Spy]\r\nGetLanguage and GetPluginsPath=1\r\nGetBases=0\r\nSetServiceText=0\r\nLockTraining=0\r\n"
              "HC_CLEAR_ANSWER=1\r\n");
    EXPECT_EQ(LoadOptions(file).on, options.on);
}

TEST_F(SpyOptionsFile, AChoiceThatCannotBeSavedSaysWhyAndLeavesTheFile) {
    // A non-empty folder at the file's place keeps the save from writing.
    std::filesystem::create_directories(file / "in the way");
    const auto failure = SaveOptions(file, SpyOptions{});
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->empty());
    // The folder in the way is left exactly as it was.
    EXPECT_TRUE(std::filesystem::is_directory(file / "in the way"));
}

}  // namespace
}  // namespace qrv::spy
