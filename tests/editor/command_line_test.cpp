#include "editor/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "editor/base_io.h"
#include "support/anki_writer.h"
#include "support/fake_editor_shell.h"
#include "support/file_size_limit.h"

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

    EXPECT_EQ(RunJob({"--import", csv.string(), "--output", base, "--no-header"}, errors), 1) << "it exists";
    EXPECT_EQ(RunJob({"--import", csv.string(), "--output", base, "--no-header", "--force"}, errors), 0);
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
        EXPECT_EQ(errors,
                  "qrv_editor: \"" + input.string() +
                      "\" cannot be imported: it is not text in UTF-8 (a binary file, or text saved as UTF-16). "
                      "Nothing was imported.\n");
        EXPECT_FALSE(std::filesystem::exists(base));
    }
}

TEST(EditorCommandLine, ALongImportIsWrittenInPartsOf300) {
    TempFolder folder;
    std::string data;
    for (int i = 0; i < 601; ++i) data += "w" + std::to_string(i) + ",t\n";
    data += "no translation,\n";
    const auto csv = folder.Write("big.csv", data);
    std::string errors, out;
    EXPECT_EQ(RunJob({"--import", csv.string(), "--output", (folder.path / "big.qrv").string()}, errors, &out), 0);
    const std::string parts[] = {(folder.path / "big 1.qrv").string(), (folder.path / "big 2.qrv").string(),
                                 (folder.path / "big 3.qrv").string()};
    EXPECT_EQ(out, parts[0] + "\n" + parts[1] + "\n" + parts[2] + "\n");
    EXPECT_EQ(errors, "qrv_editor: Imported 601 entries; 1 entry without a word or a translation left out.\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path / "big.qrv"));
    const struct { int first, count; } expected[] = {{0, 300}, {300, 300}, {600, 1}};
    for (size_t part = 0; part < 3; ++part) {
        std::string base;
        for (int i = expected[part].first; i < expected[part].first + expected[part].count; ++i)
            base += "w" + std::to_string(i) + "\r\n\r\nt\r\n";
        EXPECT_EQ(ReadBytes(parts[part]), base) << part;
    }
    // Exactly 300 still make one base.
    data.clear();
    for (int i = 0; i < 300; ++i) data += "w,t\n";
    EXPECT_EQ(RunJob({"--import", folder.Write("300.csv", data).string(), "--output", (folder.path / "b.qrv").string()},
                     errors, &out),
              0);
    EXPECT_EQ(out, (folder.path / "b.qrv").string() + "\n");
}

TEST(EditorCommandLine, HelpAndVersionGoToStandardOutput) {
    std::string errors, out;
    EXPECT_EQ(RunJob({"--help"}, errors, &out), 0);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(out.rfind("Usage:\n  qrv_editor [BASE.qrv]", 0), 0u) << out;
    for (const char* mentioned :
         {"--word F", "--transcription F", "--translation F", ".kvtml", ".apkg", "Notes in Plain Text"})
        EXPECT_NE(out.find(mentioned), std::string::npos) << mentioned;
    EXPECT_EQ(RunJob({"--import", "x.csv", "--version"}, errors, &out), 0);
    EXPECT_EQ(out, "qrv_editor 26\n");
}

TEST(EditorCommandLine, ColumnOptions) {
    const struct {
        std::vector<std::string> arguments;
        Job job;
    } cases[] = {
        {{"--import", "w.kvtml", "--output", "b.qrv", "--word", "de", "--translation", "2"}, Job::Import},
        {{"--import", "w.txt", "--output", "b.qrv", "--transcription", "IPA"}, Job::Import},
        {{"--import", "w.txt", "--output", "b.qrv", "--word"}, Job::Usage},
        {{"--export", "b.qrv", "--output", "w.txt", "--word", "1"}, Job::Usage},
        {{"--word", "1"}, Job::Usage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        EXPECT_EQ(ParseCommandLine(c.arguments).job, c.job);
    }
    const CommandLine parsed = ParseCommandLine(cases[0].arguments);
    EXPECT_EQ(parsed.word, "de");
    EXPECT_EQ(parsed.translation, "2");
    EXPECT_EQ(parsed.transcription, std::nullopt);
}

constexpr const char* kThreeLanguages = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE kvtml PUBLIC "kvtml2.dtd" "http://edu.kde.org/kvtml/kvtml2.dtd">
<kvtml version="2.0"><identifiers>
<identifier id="0"><name>English</name><locale>en</locale></identifier>
<identifier id="1"><name>German</name><locale>de</locale></identifier>
<identifier id="2"><name>Russian</name><locale>ru</locale></identifier></identifiers>
<entries><entry id="0">
<translation id="0"><text>house</text><pronunciation>haʊs</pronunciation></translation>
<translation id="1"><text>Haus</text><pronunciation>haʊ̯s</pronunciation></translation>
<translation id="2"><text>дом</text></translation></entry></entries></kvtml>)";

TEST(EditorCommandLine, ImportChoosesTheNamedColumns) {
    TempFolder folder;
    const auto kvtml = folder.Write("three.kvtml", kThreeLanguages);
    const auto anki = folder.Write("deck.txt",
                                   "#separator:tab\n#html:true\n#columns:Front\tBack\tIPA\n"
                                   "<b>cat</b>\tкошка\tkæt\n");
    const std::string base = (folder.path / "b.qrv").string();
    const struct {
        std::filesystem::path file;
        std::vector<std::string> options;
        std::string base;
    } cases[] = {
        {kvtml, {}, "house\r\nhaʊs\r\nHaus\r\n"},
        {kvtml, {"--word", "German", "--translation", "ru"}, "Haus\r\nhaʊ̯s\r\nдом\r\n"},
        {kvtml, {"--word", "de", "--translation", "1", "--transcription", "6"}, "Haus\r\n\r\nhouse\r\n"},
        {anki, {}, "cat\r\nkæt\r\nкошка\r\n"},
        {anki, {"--word", "back", "--translation", "FRONT"}, "кошка\r\nkæt\r\ncat\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        std::vector<std::string> arguments{"--import", c.file.string(), "--output", base, "--force"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        std::string errors, out;
        EXPECT_EQ(RunJob(arguments, errors, &out), 0);
        EXPECT_EQ(errors, "");
        EXPECT_EQ(out, base + "\n");
        EXPECT_EQ(ReadBytes(base), c.base);
    }
    std::string errors;
    std::filesystem::remove(base);
    EXPECT_EQ(RunJob({"--import", kvtml.string(), "--output", base, "--word", "French"}, errors), 1);
    EXPECT_EQ(errors, "qrv_editor: \"" + kvtml.string() +
                          "\" has no column \"French\"; its columns: 1 English, 2 German, 3 Russian, 4 English "
                          "pronunciation, 5 German pronunciation, 6 Russian pronunciation, 7 English comment, 8 German "
                          "comment, 9 Russian comment. Nothing was imported.\n");
    EXPECT_FALSE(std::filesystem::exists(base));
}

TEST(EditorCommandLine, ExportThenImportGivesTheBaseByteForByte) {
    TempFolder folder;
    const std::string original =
        "house\r\nhaʊs\r\nдом\r\n\"quoted\", comma\r\n\r\n<b>&amp;</b>\r\n"
        "#hash\r\n\r\n tab\there \r\n😀\r\nˈθɪŋ\r\nвещь\r\n";
    const auto base = folder.Write("words.qrv", original);
    for (const char* format : {"csv", "txt", "kvtml"}) {
        SCOPED_TRACE(format);
        const std::string exported = (folder.path / (std::string("words.") + format)).string();
        const std::string back = (folder.path / (std::string("back-") + format + ".qrv")).string();
        std::string errors, out;
        ASSERT_EQ(RunJob({"--export", base.string(), "--output", exported}, errors), 0) << errors;
        ASSERT_EQ(RunJob({"--import", exported, "--output", back}, errors, &out), 0) << errors;
        EXPECT_EQ(errors, "");
        EXPECT_EQ(ReadBytes(back), original);
    }
    std::string errors;
    EXPECT_EQ(RunJob({"--export", base.string(), "--output", (folder.path / "words.doc").string()}, errors), 1);
    EXPECT_EQ(errors, "qrv_editor: cannot tell the format of \"" + (folder.path / "words.doc").string() +
                          "\": name it .kvtml, .txt or .csv\n");
}

TEST(EditorCommandLine, AFileThatCannotBeImportedLeavesNothingBehind) {
    const struct {
        const char* name;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"deck.apkg", "front\tback\n", "it is named as an Anki package but is not one (not a zip archive)"},
        {"laughs.kvtml",
         "<?xml version=\"1.0\"?><!DOCTYPE kvtml [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><kvtml>&b;</kvtml>",
         "it declares or refers to entities, which a word list never needs"},
        {"broken.kvtml", "<?xml version=\"1.0\"?><kvtml version=\"2.0\"><identifiers>",
         "it is not well-formed XML (line 1: Premature end of data in tag identifiers line 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto input = folder.Write(c.name, c.bytes);
        std::string errors, out;
        EXPECT_EQ(RunJob({"--import", input.string(), "--output", (folder.path / "b.qrv").string()}, errors, &out), 1);
        EXPECT_EQ(out, "");
        EXPECT_EQ(errors, "qrv_editor: \"" + input.string() + "\" cannot be imported: " + c.reason +
                              ". Nothing was imported.\n");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1);
    }
}

}  // namespace
}  // namespace qrv::editor

namespace qrv::editor {
namespace {

std::string Lines(const std::vector<std::filesystem::path>& files) {
    std::string lines;
    for (const auto& file : files) lines += file.string() + "\n";
    return lines;
}

std::string Rows(int count) {
    std::string csv;
    for (int i = 0; i < count; ++i) csv += "w" + std::to_string(i) + ",t\n";
    return csv;
}

TEST(EditorCommandLine, NoFileIsReplacedUnlessForced) {
    TempFolder folder;
    const auto csv = folder.Write("words.csv", Rows(350));
    const auto second = folder.Write("b 2.qrv", "mine\r\n\r\nмоё\r\n");
    const std::string base = (folder.path / "b.qrv").string();
    std::string errors, out;
    EXPECT_EQ(RunJob({"--import", csv.string(), "--output", base}, errors, &out), 1);
    EXPECT_EQ(errors, "qrv_editor: These files exist and were not replaced (--force replaces them): \"" +
                          second.string() + "\". Nothing was imported.\n");
    EXPECT_EQ(out, "");
    EXPECT_FALSE(std::filesystem::exists(folder.path / "b 1.qrv"));
    EXPECT_EQ(ReadBytes(second), "mine\r\n\r\nмоё\r\n");
    EXPECT_EQ(RunJob({"--import", csv.string(), "--output", base, "--force"}, errors, &out), 0);
    EXPECT_EQ(out, Lines({folder.path / "b 1.qrv", second}));

    const auto text = folder.Write("words.qrv", "house,дом\n");
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } refused[] = {
        {{"--import", text.string(), "--output", text.string(), "--force"},
         "\"" + text.string() + "\" is the file being imported, \"" + text.string() +
             "\": it is not written over. Nothing was imported."},
        {{"--import", csv.string(), "--output", (folder.path / "w.csv").string()},
         "\"" + (folder.path / "w.csv").string() +
             "\" is not a word base's name, which ends in .qrv. Nothing was "
             "imported."},
        {{"--export", second.string(), "--output", csv.string()},
         "\"" + csv.string() + "\" exists and was not replaced (--force replaces it). Nothing was exported."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        EXPECT_EQ(RunJob(c.arguments, errors, &out), 1);
        EXPECT_EQ(errors, "qrv_editor: " + c.error + "\n");
    }
    EXPECT_EQ(ReadBytes(text), "house,дом\n");
    EXPECT_EQ(ReadBytes(csv), Rows(350));
    std::filesystem::create_symlink(second, folder.path / "same.csv");
    EXPECT_EQ(RunJob({"--export", second.string(), "--output", (folder.path / "same.csv").string(), "--force"}, errors),
              1);
    EXPECT_EQ(errors, "qrv_editor: \"" + (folder.path / "same.csv").string() +
                          "\" is the base being exported: it is not written over. Nothing was exported.\n");
    EXPECT_EQ(RunJob({"--export", second.string(), "--output", csv.string(), "--force"}, errors), 0);
}

// A part's name taken by a folder, or a disk that fills up: the parts written before it go again.
TEST(EditorCommandLine, AFailureWhileWritingPartsLeavesNone) {
    TempFolder folder;
    const auto csv = folder.Write("words.csv", Rows(700));
    const std::string base = (folder.path / "b.qrv").string();
    std::filesystem::create_directories(folder.path / "b 3.qrv");
    std::string errors, out;
    EXPECT_EQ(RunJob({"--import", csv.string(), "--output", base, "--force"}, errors, &out), 1);
    EXPECT_EQ(errors.rfind("qrv_editor: \"" + (folder.path / "b 3.qrv").string() + "\" cannot be written: ", 0), 0u)
        << errors;
    EXPECT_NE(errors.find(". Nothing was imported, and no part of it is left.\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "b 1.qrv"));
    EXPECT_FALSE(std::filesystem::exists(folder.path / "b 2.qrv"));
    std::filesystem::remove(folder.path / "b 3.qrv");
    {
        const qrv::test::FileSizeLimit fullDisk(2000);  // the first part fits, the second does not
        EXPECT_EQ(RunJob({"--import", csv.string(), "--output", base}, errors, &out), 1);
    }
    EXPECT_EQ(out, "");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path) ||
                std::distance(std::filesystem::directory_iterator(folder.path), {}) == 1);
}

TEST(EditorCommandLine, EntriesNoBaseCanHoldAreLeftOutAndCounted) {
    TempFolder folder;
    const std::string deck = qrv::test::Zip(
        {{"collection.anki21",
          qrv::test::LegacyCollection({{{1, "Basic", {"Front", "Back"}}},
                                       {{1, 1, qrv::test::JoinFields({"cat", "кошка"})},
                                        {2, 1, qrv::test::JoinFields({std::string("nul\0here", 8), "x"})},
                                        {3, 1, qrv::test::JoinFields({"long", std::string(20000, 'y')})}},
                                       std::nullopt})}});
    const auto file = folder.Write("deck.apkg", deck);
    const std::string base = (folder.path / "deck.qrv").string();
    std::string errors;
    EXPECT_EQ(RunJob({"--import", file.string(), "--output", base}, errors), 0);
    EXPECT_EQ(errors,
              "qrv_editor: Imported 1 entry; 1 entry holding a NUL character left out; 1 entry with a cell "
              "over 16 KiB, the limit of a base, left out.\n");
    const LoadedBase read = LoadBaseFile(base);
    EXPECT_EQ(read.problem, LoadProblem::None);
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].cells[0], u"cat");
}

// Every character a base can hold but a line break, in each of the three formats: back as it was, or its
// entry left out of the export with a message.
TEST(EditorCommandLine, EveryControlCharacterRoundTripsOrIsRefused) {
    TempFolder folder;
    std::string original;
    std::vector<int> characters;
    for (int c = 1; c < 0x20; ++c)
        if (c != '\n' && c != '\r') characters.push_back(c);
    characters.push_back(0x7F);
    for (int c : characters) original += "a" + std::string(1, static_cast<char>(c)) + "b\r\n\r\nx  y \r\n";
    const auto base = folder.Write("controls.qrv", original);
    for (const char* format : {"csv", "txt", "kvtml"}) {
        SCOPED_TRACE(format);
        const std::string exported = (folder.path / (std::string("controls.") + format)).string();

        const std::string back = (folder.path / (std::string("back-") + format + ".qrv")).string();
        std::string errors, out;
        ASSERT_EQ(RunJob({"--export", base.string(), "--output", exported}, errors), 0);
        size_t refused = 0;
        if (!errors.empty()) {
            refused = std::stoul(errors.substr(std::string("qrv_editor: ").size()));
            EXPECT_NE(errors.find("were not exported: they hold characters"), std::string::npos) << errors;
        }
        ASSERT_EQ(RunJob({"--import", exported, "--output", back}, errors, &out), 0) << errors;
        const LoadedBase read = LoadBaseFile(back), whole = LoadBaseFile(base);
        ASSERT_EQ(read.entries.size() + refused, whole.entries.size());
        for (const Entry& entry : read.entries)
            EXPECT_NE(std::find(whole.entries.begin(), whole.entries.end(), entry), whole.entries.end());
        // Text carries tab, VT, FF, the DOS end mark and DEL; XML only tab and DEL.
        EXPECT_EQ(refused, std::string(format) == "kvtml" ? 28u : 25u);
    }
}

TEST(EditorCommandLine, NamesAreOneALine) {
    TempFolder folder;
    const auto csv = folder.Write("words.csv", Rows(301));
    std::filesystem::create_directories(folder.path / "two\nlines\\");
    std::string errors, out;
    EXPECT_EQ(
        RunJob({"--import", csv.string(), "--output", (folder.path / "two\nlines\\" / "b.qrv").string()}, errors, &out),
        0);
    const std::string escaped = (folder.path / "two\\nlines\\\\").string();
    EXPECT_EQ(out, escaped + "/b 1.qrv\n" + escaped + "/b 2.qrv\n");
}

}  // namespace
}  // namespace qrv::editor
