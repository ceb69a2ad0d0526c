#include "editor/anki_text.h"

#include "editor/import.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "support/fake_editor_shell.h"

namespace qrv::editor {
namespace {

using Rows = std::vector<std::vector<std::u16string>>;

std::vector<std::u16string> Names(const SourceTable& table) {
    std::vector<std::u16string> names;
    for (const SourceColumn& column : table.columns) names.push_back(column.name);
    return names;
}

TEST(AnkiText, HeaderLinesDecideSeparatorHtmlAndWhichColumnsAreFields) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::u16string> names;
        Rows rows;
        ColumnMapping mapping;
    } cases[] = {
        {"Anki's export with every column",
         "#separator:tab\n#html:true\n#guid column:1\n#notetype column:2\n#deck column:3\n#tags column:6\n"
         "aB3x\tBasic\tDefault\t<b>dog</b>\tсобака&nbsp;[sound:d.mp3]\tanimals\n",
         {u"", u""},
         {{u"dog", u"собака"}},
         {{0, -1, 1}}},
        {"named columns, the transcription found by its name",
         "#separator:Semicolon\n#html:false\n#columns:Front;Back;IPA;Tags\n#tags column:4\n"
         "cat;кошка;kæt;pets\n",
         {u"Front", u"Back", u"IPA"},
         {{u"cat", u"кошка", u"kæt"}},
         {{0, 2, 1}}},
        {"html:false keeps markup as written",
         "#separator:comma\n#html:false\n<b>a</b>,&amp;\n",
         {u"", u""},
         {{u"<b>a</b>", u"&amp;"}},
         {{0, -1, 1}}},
        {"separator guessed without its line; quoted fields span lines",
         "#html:true\nword\t\"two<br>lines\"\n\"with \"\"quote\"\"\"\tx\n",
         {u"", u""},
         {{u"word", u"two lines"}, {u"with \"quote\"", u"x"}},
         {{0, -1, 1}}},
        {"three unnamed fields: the third is the transcription",
         "#separator:pipe\nhouse|дом|haʊs\n",
         {u"", u"", u""},
         {{u"house", u"дом", u"haʊs"}},
         {{0, 2, 1}}},
        {"a byte-order mark and CR LF line ends",
         "\xEF\xBB\xBF#separator:tab\r\n#columns:Front\tBack\r\na\tb\r\n",
         {u"Front", u"Back"},
         {{u"a", u"b"}},
         {{0, -1, 1}}},
        {"a later line starting with # is data",
         "#separator:tab\n#tag\tхэштег\n",
         {u"", u""},
         {{u"#tag", u"хэштег"}},
         {{0, -1, 1}}},
        {"and so is one like a header line with a key Anki does not know",
         "#separator:tab\n#note:a\tзаметка\n",
         {u"", u""},
         {{u"#note:a", u"заметка"}},
         {{0, -1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(HasAnkiTextHeader(c.text));
        const SourceTable table = ReadAnkiText(c.text);
        EXPECT_FALSE(table.failure);
        EXPECT_EQ(Names(table), c.names);
        EXPECT_EQ(test::RowsOf(table), c.rows);
        EXPECT_EQ(table.mapping.source, c.mapping.source);
    }
}

TEST(AnkiText, NotesOfOtherNoteTypesAreLeftOutAndCounted) {
    const SourceTable table = ReadAnkiText(
        "#separator:tab\n#notetype column:1\nBasic\tcat\tкошка\nCloze\t{{c1::dog}}\t\nBasic\tant\tмуравей\n");
    EXPECT_EQ(test::RowsOf(table), (Rows{{u"cat", u"кошка"}, {u"ant", u"муравей"}}));
    EXPECT_EQ(table.otherTypeNotes, 1u);
    EXPECT_EQ(ReadAnkiText("#separator:tab\nBasic\tcat\nCloze\tdog\n").otherTypeNotes, 0u) << "no note type column";
}

TEST(AnkiText, WhatIsNoHeader) {
    for (const char* text : {"word\ttranslation\n", "#hashtag\tтег\n", "# comment: no key\n", "#:x\n", ""})
        EXPECT_FALSE(HasAnkiTextHeader(text)) << text;
    const SourceTable empty = ReadAnkiText("#separator:tab\n");
    EXPECT_TRUE(empty.columns.empty());
    EXPECT_EQ(empty.mapping.source, (std::array<int, 3>{-1, -1, -1})) << "no column to choose";
    const SourceTable unknown = ReadAnkiText("#separator:backslash\na\\b\n");
    EXPECT_EQ(unknown.failure.problem, ReadProblem::UnknownSeparator);
    EXPECT_EQ(unknown.failure.detail, "backslash");
}

TEST(AnkiText, WrittenEntriesReadBackAsTheyWere) {
    std::vector<Entry> entries(6);
    entries[0].cells = {u"house", u"haʊs", u"дом"};
    entries[1].cells = {u"tab\there", u"", u"\"quoted\""};
    entries[2].cells = {u"#hash", u"", u" spaced "};
    entries[3].cells = {u"<b>not html</b>", u"", u"&amp;"};
    entries[4].cells = {u"\uFEFFmarked", u"", u"x"};
    entries[5].cells = {u"two  blanks", u"", u"y"};
    const Exported exported = FormatAnkiText(entries);
    EXPECT_EQ(exported.refused, 0u);
    const std::string& text = exported.bytes;
    EXPECT_EQ(text.substr(0, text.find('\n', 50)), "#separator:tab\n#html:false\n#columns:Front\tBack\tTranscription");
    EXPECT_EQ(text.substr(text.find("house")),
              "house\tдом\thaʊs\n\"tab\there\"\t\"\"\"quoted\"\"\"\t\n\"#hash\"\t\" spaced \"\t\n"
              "<b>not html</b>\t&amp;\t\n\"\uFEFFmarked\"\tx\t\n\"two  blanks\"\ty\t\n");
    const SourceTable table = ReadAnkiText(text);
    EXPECT_EQ(MapRows(table, table.mapping, false).entries, entries);
}

}  // namespace
}  // namespace qrv::editor
