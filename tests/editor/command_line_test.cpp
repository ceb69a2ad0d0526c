#include "editor/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/fake_editor_shell.h"

namespace qrv::editor {
namespace {

using namespace std::string_literals;

using test::ReadBytes;
using test::TempFolder;
using Job = CommandLine::Job;

TEST(EditorCommandLine, Parsing) {
    struct Case {
        std::vector<std::string> arguments;
        Job job;
    } cases[] = {
        {{}, Job::Window},
        {{"base.qrv"}, Job::Window},
        {{"--import", "w.csv", "--output", "b.qrv"}, Job::Import},
        {{"--output", "b.qrv", "--import", "w.csv", "--no-header"}, Job::Import},
        {{"--export", "b.qrv", "--output", "w.csv"}, Job::Export},
        {{"--import", "w.csv"}, Job::Usage},
        {{"--import"}, Job::Usage},
        {{"--import", "a.csv", "--export", "b.qrv", "--output", "x"}, Job::Usage},
        {{"--export", "b.qrv", "--output", "w.csv", "--header"}, Job::Usage},
        {{"a.qrv", "b.qrv"}, Job::Usage},
        {{"--output", "x"}, Job::Usage},
        {{"--frobnicate"}, Job::Usage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        EXPECT_EQ(ParseCommandLine(c.arguments).job, c.job);
    }
    EXPECT_EQ(ParseCommandLine({"My base.qrv"}).file, std::filesystem::path("My base.qrv"));
}

int RunJob(const std::vector<std::string>& arguments, std::string& errors, std::string* out = nullptr) {
    std::ostringstream outStream, errorStream;
    const int status = RunCommandLineJob(ParseCommandLine(arguments), outStream, errorStream);
    errors = errorStream.str();
    if (out) *out = outStream.str();
    return status;
}

TEST(EditorCommandLine, ImportAndExportForScripts) {
    TempFolder folder;
    const auto csv = folder.Write("words.csv", "word,translation\r\n\"house, big\",дом\r\ncat,кошка\r\n");
    const std::string base = (folder.path / "My words.qrv").string();
    std::string errors;
    EXPECT_EQ(RunJob({"--import", csv.string(), "--output", base}, errors), 0);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(ReadBytes(base), "house, big\r\n\r\nдом\r\ncat\r\n\r\nкошка\r\n");

    EXPECT_EQ(RunJob({"--import", csv.string(), "--output", base, "--no-header"}, errors), 0);
    EXPECT_EQ(ReadBytes(base).substr(0, 10), "word\r\n\r\ntr");

    const std::string exported = (folder.path / "out.csv").string();
    EXPECT_EQ(RunJob({"--export", base, "--output", exported}, errors), 0);
    EXPECT_EQ(ReadBytes(exported),
              "word,transcription,translation\r\nword,,translation\r\n\"house, big\",,дом\r\ncat,,кошка\r\n");
}

TEST(EditorCommandLine, FailuresAreOneLineAndNonZero) {
    TempFolder folder;
    const auto empty = folder.Write("empty.csv", "");
    const auto binary = folder.Write("binary.qrv", std::string("\0\0", 2));
    const auto csv = folder.Write("w.csv", "a,b\n");
    const std::vector<std::string> cases[] = {
        {"--import", (folder.path / "missing.csv").string(), "--output", (folder.path / "x.qrv").string()},
        {"--import", empty.string(), "--output", (folder.path / "x.qrv").string()},
        {"--import", csv.string(), "--output", (folder.path / "no folder" / "x.qrv").string()},
        {"--export", binary.string(), "--output", (folder.path / "x.csv").string()},
        {"--import", csv.string()},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        std::string errors;
        EXPECT_NE(RunJob(arguments, errors), 0);
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(errors.rfind("qrv_editor: ", 0), 0u) << errors;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path / "x.qrv"));
}

TEST(EditorCommandLine, ImportOfWhatIsNotUtf8TextFailsAndWritesNothing) {
    TempFolder folder;
    const std::string base = (folder.path / "x.qrv").string();
    for (const std::string& bytes : {"\x7F"
                                     "ELF\x02\x01\x01\0\0\0a,b\n"s,
                                     "\xFF\xFE"
                                     "a\0,\0b\0"s,
                                     "a\0,\0b\0\n\0"s}) {
        const auto input = folder.Write("input.csv", bytes);
        std::string errors;
        EXPECT_EQ(RunJob({"--import", input.string(), "--output", base}, errors), 1);
        EXPECT_EQ(errors, "qrv_editor: \"" + input.string() +
                              "\" is not text in UTF-8 (a binary file, or text saved as UTF-16): nothing imported\n");
        EXPECT_FALSE(std::filesystem::exists(base));
    }
}

TEST(EditorCommandLine, AnOversizedImportIsWrittenWithAWarning) {
    TempFolder folder;
    std::string data;
    for (int i = 0; i < 301; ++i) data += "w" + std::to_string(i) + ",t\n";
    const auto csv = folder.Write("big.csv", data);
    std::string errors;
    EXPECT_EQ(RunJob({"--import", csv.string(), "--output", (folder.path / "big.qrv").string()}, errors), 0);
    EXPECT_EQ(errors, "qrv_editor: warning: 301 entries written; the trainer uses only the first 300\n");
}

}  // namespace
}  // namespace qrv::editor
