// results.ini and ovstats.ini as another program reads them: Python's configparser.
#include <gtest/gtest.h>

#include <unistd.h>

#include "support/run_command.h"
#include "support/trainer_fixture.h"

namespace qrv::test {
namespace {

class IniInterop : public ::testing::Test {
protected:
    void SetUp() override {
        // The whole fixture is skipped when /usr/bin/python3 is not executable, because both tests
        // read the files through it.
        if (::access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "no /usr/bin/python3";
        // SetUp opens a base with a non-ASCII file name with overall totals on, answers its first
        // word correctly and advances one second so Timer8 can write ovstats.ini.
        f.StartQuietly("Overall orphography statistics=1\r\n");
        f.Main().remopbase.checked = true;
        f.OpenThroughDialog(f.WriteBase("été.qrv", {{"one", "[1]", "eins"}, {"two", "[2]", "zwei"}}));
        f.Answer(u"eins");
        f.clock.Advance(1000);
    }
    TrainerFixture f;
};

TEST_F(IniInterop, PythonReadsTheSavedResults) {
    f.Main().advstatsClick();
    f.Stats().savebtnClick();
    // PythonIniDump prints one section|key|value line per key; the base name must come back as the
    // UTF-8 bytes of "été.qrv".
    const CommandResult result = PythonIniDump((f.Folder() / "results.ini").string());
    ASSERT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(result.out,
              "Results|Base name|\xC3\xA9t\xC3\xA9.qrv\n"
              "Results|Time|0:0:1\n"
              "Results|Words in base|2\n"
              "Results|Count|2\n"
              "Results|Correct words|1\n"
              "Results|Incorrect words|0\n"
              "Results|Correct letters|4\n"
              "Results|Incorrect letters|0\n"
              "Results|Percent of correct words|0%\n"
              "Results|Percent of correct letters|0%\n");
}

TEST_F(IniInterop, PythonReadsTheOverallTotals) {
    // One correct answer of four letters from a two-word base gives these totals, with nothing
    // counted as incorrect.
    const CommandResult result = PythonIniDump((f.Folder() / "ovstats.ini").string());
    ASSERT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(result.out,
              "Overall statistics|Words in base|2\n"
              "Overall statistics|Correct words|1\n"
              "Overall statistics|Incorrect words|0\n"
              "Overall statistics|Correct letters|4\n"
              "Overall statistics|Incorrect letters|0\n");
}

}  // namespace
}  // namespace qrv::test
