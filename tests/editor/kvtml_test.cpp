/*
 * Checks ReadKvtml, which parses a KVTML document into a SourceTable or records a ReadProblem with
 * a detail and a line. The tests read the word lists installed with the system as well as small
 * inline documents. MapRows turns the table's default mapping into entries, and FormatKvtml writes
 * entries that must read back unchanged.
 */
#include "editor/kvtml.h"

#include "editor/import.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "support/fake_editor_shell.h"

namespace qrv::editor {
namespace {

using test::ReadBytes;
using test::RowsOf;

// Word lists written by others: KDE's (Debian's kdeedu-kvtml-data) and KWordQuiz's examples (kwordquiz).
const std::filesystem::path kKdeLists = "/usr/share/apps/kvtml";
const std::filesystem::path kKWordQuizExamples = "/usr/share/kwordquiz/examples";

// With the error_code overload, a folder that is missing yields an empty list instead of throwing.
// Sorting fixes the order the lists are read in.
std::vector<std::filesystem::path> KvtmlFilesUnder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder, error))
        if (item.path().extension() == ".kvtml") files.push_back(item.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The size checks fail with an install hint when the packages are absent, rather than passing on
// an empty set.
TEST(Kvtml, ReadsEveryListKdeAndKWordQuizShip) {
    std::vector<std::filesystem::path> files = KvtmlFilesUnder(kKdeLists);
    const auto examples = KvtmlFilesUnder(kKWordQuizExamples);
    ASSERT_GT(files.size(), 300u) << "install Debian's kdeedu-kvtml-data (scripts/install-deps.sh test)";
    ASSERT_EQ(examples.size(), 4u) << "install Debian's kwordquiz (scripts/install-deps.sh test)";
    files.insert(files.end(), examples.begin(), examples.end());
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        const SourceTable table = ReadKvtml(ReadBytes(file));
        // Debian's Swedish animals say UTF-8 and hold Latin-1.
        if (file == kKdeLists / "sv" / "animals.kvtml") {
            EXPECT_EQ(table.failure.problem, ReadProblem::InvalidUtf8);
            continue;
        }
        EXPECT_FALSE(table.failure) << table.failure.detail;
        EXPECT_GT(table.RowCount(), 0u);
    }
}

// With two languages, the table has text, pronunciation and comment columns per language, six in
// all. The default mapping takes language 0 as the word and language 1 as the translation, leaving
// the transcription empty here.
TEST(Kvtml, TwoLanguagesAreWordAndTranslation) {
    const SourceTable table = ReadKvtml(ReadBytes(kKWordQuizExamples / "example.kvtml"));
    ASSERT_EQ(table.failure.problem, ReadProblem::None);
    ASSERT_EQ(table.columns.size(), 6u);
    EXPECT_EQ(table.columns[0].name, u"English");
    EXPECT_EQ(table.columns[1].name, u"German");
    const MappedRows imported = MapRows(table, table.mapping, false);
    ASSERT_GE(imported.entries.size(), 5u);
    EXPECT_EQ(imported.entries[0].cells, (std::array<std::u16string, 3>{u"one", u"", u"ein"}));
    EXPECT_EQ(imported.entries[4].cells, (std::array<std::u16string, 3>{u"five", u"", u"fünf"}));
}

// With a single language, the default mapping puts its comment column into the translation.
TEST(Kvtml, OneLanguageGivesItsTextAndComment) {
    const SourceTable table = ReadKvtml(ReadBytes(kKdeLists / "en" / "animals.kvtml"));
    ASSERT_EQ(table.failure.problem, ReadProblem::None);
    ASSERT_EQ(table.columns.size(), 3u);
    EXPECT_EQ(table.columns[0].alias, u"en");
    const MappedRows imported = MapRows(table, table.mapping, false);
    ASSERT_FALSE(imported.entries.empty());
    EXPECT_EQ(imported.entries[0].cells,
              (std::array<std::u16string, 3>{u"bear", u"", u"Large heavy animal with thick fur"}));
}

// In the older form, <o> holds the word and <t> the translation, and the p attribute holds the
// pronunciation. The entry with an empty translation is counted as incomplete and dropped.
TEST(Kvtml, VersionOneEntries) {
    const std::string list =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml SYSTEM \"kvoctrain.dtd\">\n"
        "<kvtml encoding=\"UTF-8\">\n<e>\n\t<o l=\"en\" p=\"haʊs\" r=\"a building\">house</o>\n"
        "\t<t l=\"ru\">дом</t>\n</e>\n<e><o>cat</o><t>кошка</t></e>\n<e><o>alone</o><t></t></e>\n</kvtml>\n";
    const SourceTable table = ReadKvtml(list);
    ASSERT_EQ(table.failure.problem, ReadProblem::None);
    EXPECT_EQ(table.columns[1].alias, u"ru");
    const MappedRows imported = MapRows(table, table.mapping, false);
    EXPECT_EQ(imported.incomplete, 1u);
    ASSERT_EQ(imported.entries.size(), 2u);
    EXPECT_EQ(imported.entries[0].cells, (std::array<std::u16string, 3>{u"house", u"haʊs", u"дом"}));
    EXPECT_EQ(imported.entries[1].cells, (std::array<std::u16string, 3>{u"cat", u"", u"кошка"}));
    // Debian's Norwegian lists are of this kind, with every translation empty.
    const SourceTable norwegian = ReadKvtml(ReadBytes(kKdeLists / "nb" / "animals.kvtml"));
    EXPECT_EQ(norwegian.failure.problem, ReadProblem::None);
    EXPECT_EQ(MapRows(norwegian, norwegian.mapping, false).incomplete, norwegian.RowCount());
}

// The encoding a list declares is the one it is read in; what is not in it is named by its line.
TEST(Kvtml, TheDeclaredEncodingIsUsedOrTheListRefused) {
    const std::string declared =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<kvtml><e><o>\xE4\xEE\xEC</o><t>x</t></e></kvtml>";
    EXPECT_EQ(RowsOf(ReadKvtml(declared)).at(0)[0], u"дом");
    const std::string valid =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml><e><o>\xC3\xA4</o><t>x</t></e></kvtml>";
    EXPECT_EQ(RowsOf(ReadKvtml(valid)).at(0)[0], u"ä");
    const struct {
        const char* name;
        std::string xml;
        ReadProblem problem;
        uint64_t line;
        std::string detail;
    } refused[] = {
        {"Latin-1 under UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml><e>\n<o>bj\xF6rn</o></e></kvtml>",
         ReadProblem::InvalidUtf8, 3, ""},
        {"Latin-1 under no declaration", "<kvtml><e><o>bj\xF6rn</o></e></kvtml>", ReadProblem::InvalidUtf8, 1, ""},
        {"an encoding no one knows", "<?xml version=\"1.0\" encoding=\"x-martian\"?>\n<kvtml/>",
         ReadProblem::UnknownEncoding, 0, "x-martian"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const SourceTable table = ReadKvtml(c.xml);
        EXPECT_EQ(table.failure.problem, c.problem);
        EXPECT_EQ(table.failure.number, c.line);
        EXPECT_EQ(table.failure.detail, c.detail);
    }
}

// Blanks are squeezed as a learner types them, unless the list says they matter.
TEST(Kvtml, BlanksAreSqueezedUnlessPreserved) {
    const SourceTable table = ReadKvtml(
        "<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"><name> English </name></identifier>"
        "<identifier id=\"1\"/></identifiers><entries><entry><translation id=\"0\"><text>ιδιωτική  ακρόαση"
        "</text></translation><translation id=\"1\"><text>snacken de\n  hele Welt rund </text>"
        "<soundfile>rund.ogg</soundfile></translation></entry><entry><translation id=\"0\">"
        "<text xml:space=\"preserve\"> as  is </text></translation></entry></entries></kvtml>");
    ASSERT_FALSE(table.failure);
    EXPECT_EQ(table.columns[0].name, u"English");
    const auto rows = RowsOf(table);
    EXPECT_EQ(rows[0][0], u"ιδιωτική ακρόαση");
    EXPECT_EQ(rows[0][1], u"snacken de hele Welt rund");
    EXPECT_EQ(rows[1][0], u" as  is ");
    ASSERT_EQ(table.Sounds(0, 1).size(), 1u);
    EXPECT_EQ(table.Sounds(0, 1)[0], "rund.ogg");
}

// A list naming its languages after its entries reads the same.
TEST(Kvtml, LanguagesMayComeAfterTheEntries) {
    const SourceTable table = ReadKvtml(
        "<kvtml version=\"2.0\"><entries><entry><translation id=\"b\"><text>дом</text></translation>"
        "<translation id=\"a\"><text>house</text></translation></entry></entries><identifiers>"
        "<identifier id=\"a\"><name>English</name></identifier><identifier id=\"b\"><name>Russian</name>"
        "</identifier></identifiers></kvtml>");
    ASSERT_FALSE(table.failure);
    EXPECT_EQ(RowsOf(table).at(0)[0], u"house");
    EXPECT_EQ(RowsOf(table).at(0)[1], u"дом");
}

// With three languages, columns 0 to 2 hold texts, 3 to 5 pronunciations and 6 to 8 comments, and
// an inactive entry is still read. FindColumn takes a 1-based number (0 and 10 are out of range),
// or a language name or locale in any case. "Russian pronunciation" finds column 5, and
// transcriptionOf maps German's text column to its pronunciation column 4.
TEST(Kvtml, LanguagesAreChosenByNumberNameOrLocale) {
    const std::string list = R"(<?xml version="1.0" encoding="UTF-8"?>
<kvtml version="2.0"><identifiers>
<identifier id="0"><name>English</name><locale>en</locale></identifier>
<identifier id="1"><name>German</name><locale>de</locale></identifier>
<identifier id="2"><name>Russian</name><locale>ru</locale></identifier></identifiers>
<entries><entry id="0"><inactive>true</inactive>
<translation id="2"><text>дом</text></translation>
<translation id="0"><text>house</text><pronunciation>haʊs</pronunciation></translation>
<translation id="1"><text>Haus</text><pronunciation>haʊ̯s</pronunciation><comment>das</comment></translation>
</entry></entries></kvtml>)";
    const SourceTable table = ReadKvtml(list);
    ASSERT_EQ(table.failure.problem, ReadProblem::None);
    ASSERT_EQ(table.RowCount(), 1u);
    EXPECT_EQ(RowsOf(table)[0],
              (std::vector<std::u16string>{u"house", u"Haus", u"дом", u"haʊs", u"haʊ̯s", u"", u"", u"das", u""}));
    const struct {
        std::u16string_view choice;
        int column;
    } cases[] = {{u"1", 0},       {u"3", 2},  {u"9", 8},
                 {u"10", -1},     {u"0", -1}, {u"german", 1},
                 {u"DE", 1},      {u"ru", 2}, {u"Russian pronunciation", 5},
                 {u"French", -1}, {u"", -1}};
    for (const auto& c : cases) EXPECT_EQ(FindColumn(table, c.choice), c.column) << ToStore(c.choice);
    EXPECT_EQ(table.transcriptionOf[1], 4);
}

// Each document passes LooksLikeXml, so the refusal comes from the reader itself. Any entity
// declaration, internal or external, is refused as Entities. A SYSTEM DTD is refused as
// OutsideDtd, whether it names a URL or a local path. Only not-well-formed documents carry a
// detail, joined into one line, and none yields rows.
TEST(Kvtml, HostileAndBrokenDocumentsAreRefusedInOneLine) {
    const struct {
        const char* name;
        std::string xml;
        ReadProblem problem;
        std::string detail = {};
    } cases[] = {
        {"an outside entity",
         "<?xml version=\"1.0\"?><!DOCTYPE kvtml [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<kvtml version=\"2.0\"><entries><entry><translation "
         "id=\"0\"><text>&x;</text></translation></entry></entries></kvtml>",
         ReadProblem::Entities},
        {"billion laughs",
         "<?xml version=\"1.0\"?><!DOCTYPE kvtml [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d "
         "\"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]><kvtml>&d;&d;</kvtml>",
         ReadProblem::Entities},
        {"an outside parameter entity",
         "<?xml version=\"1.0\"?><!DOCTYPE kvtml [<!ENTITY % p SYSTEM \"http://example.invalid/p.dtd\"> %p;]><kvtml/>",
         ReadProblem::Entities},
        {"an outside DTD", "<?xml version=\"1.0\"?><!DOCTYPE kvtml SYSTEM \"http://example.invalid/evil.dtd\"><kvtml/>",
         ReadProblem::OutsideDtd},
        {"a local DTD", "<?xml version=\"1.0\"?><!DOCTYPE kvtml SYSTEM \"/etc/passwd\"><kvtml/>",
         ReadProblem::OutsideDtd},
        {"an undeclared entity", "<?xml version=\"1.0\"?><kvtml>&x;</kvtml>", ReadProblem::NotWellFormed,
         "Entity 'x' not defined"},
        {"truncated", "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\">\n<entries>", ReadProblem::NotWellFormed,
         "Premature end of data in tag entries line 3"},
        {"a message libxml2 gives in two lines",
         "<?xml version=\"1.0\" encoding=\"UTF-8>\n<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"/>"
         "</identifiers>\n<entries><entry><translation "
         "id=\"0\"><text>\xFF</text></translation></entry></entries></kvtml>",
         ReadProblem::NotWellFormed, "Input is not proper UTF-8, indicate encoding ! Bytes: 0xFF 0x3C 0x2F 0x74"},
        {"another XML document", "<?xml version=\"1.0\"?><html><body/></html>", ReadProblem::NotKvtml},
        {"no languages", "<kvtml version=\"2.0\"><entries/></kvtml>", ReadProblem::NoLanguages},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LooksLikeXml(c.xml));
        const SourceTable table = ReadKvtml(c.xml);
        EXPECT_EQ(table.failure.problem, c.problem);
        EXPECT_EQ(table.failure.detail, c.detail);
        EXPECT_EQ(table.RowCount(), 0u);
    }
}

// What an internal subset may hold besides entities is kept with the document and freed with it.
TEST(Kvtml, AnInternalSubsetWithoutEntitiesIsRead) {
    const SourceTable table = ReadKvtml(
        "<?xml version=\"1.0\"?><!DOCTYPE kvtml [<?pi data?><!-- note --><!ELEMENT kvtml ANY>]>"
        "<kvtml><e><o>cat</o><t>кошка</t></e></kvtml>");
    EXPECT_EQ(table.failure.problem, ReadProblem::None);
    EXPECT_EQ(table.RowCount(), 1u);
}

// Markup characters, doubled and edge blanks, a tab and a character outside the BMP must survive.
// The title is escaped and preserved, the container lists every entry id, and reading back through
// the default mapping gives the same entries.
TEST(Kvtml, WrittenEntriesReadBackAsTheyWere) {
    std::vector<Entry> entries(4);
    entries[0].cells = {u"house", u"haʊs", u"дом"};
    entries[1].cells = {u"<tag> & \"quote\"", u"", u"]]> 'x'"};
    entries[2].cells = {u" spaced  out ", u"", u"tab\there"};
    entries[3].cells = {u"😀", u"ˈθɪŋ", u"&amp;"};
    const std::string xml = FormatKvtml(entries, u"My <words>").bytes;
    EXPECT_NE(xml.find("<title xml:space=\"preserve\">My &lt;words&gt;</title>"), std::string::npos);
    EXPECT_NE(
        xml.find(
            "<container>\n      <name xml:space=\"preserve\">My &lt;words&gt;</name>\n      "
            "<inpractice>true</inpractice>\n"
            "      <entry id=\"0\"/>\n      <entry id=\"1\"/>\n      <entry id=\"2\"/>\n      <entry id=\"3\"/>\n"),
        std::string::npos);
    const SourceTable table = ReadKvtml(xml);
    ASSERT_EQ(table.failure.problem, ReadProblem::None);
    EXPECT_EQ(MapRows(table, table.mapping, false).entries, entries);
}

}  // namespace
}  // namespace qrv::editor
