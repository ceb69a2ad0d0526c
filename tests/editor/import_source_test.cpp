/*
 * Checks how an import source is recognised and read. RecogniseFormat picks a SourceFormat from
 * the content, and ReadSource builds a SourceTable whose header row, when used, names the columns
 * that FindColumn matches.
 */
#include "editor/import_source.h"

#include <gtest/gtest.h>

namespace qrv::editor {
namespace {

using namespace std::string_literals;

// The PK-prefixed starts mark a package even under a .txt name. A package name on content without
// them, or on empty content, gives NotAPackage. XML, even after a byte order mark and blanks,
// gives Kvtml under any name. A NUL byte gives NotText.
TEST(ImportSource, TheContentDecidesTheFormatAndTheNameOnlyUnmasksAFalsePackage) {
    const struct {
        std::string bytes;
        const char* name;
        SourceFormat format;
    } cases[] = {
        {"PK\3\4rest", "deck.apkg", SourceFormat::AnkiPackage},
        {"PK\5\6\0\0"s, "renamed.txt", SourceFormat::AnkiPackage},
        {"front\tback\n", "deck.apkg", SourceFormat::NotAPackage},
        {"", "deck.COLPKG", SourceFormat::NotAPackage},
        {"<?xml version=\"1.0\"?><kvtml/>", "list.txt", SourceFormat::Kvtml},
        {"\xEF\xBB\xBF \n<kvtml version=\"2.0\"/>", "list", SourceFormat::Kvtml},
        {"<!DOCTYPE kvtml SYSTEM \"kvoctrain.dtd\"><kvtml/>", "list.kvtml", SourceFormat::Kvtml},
        {"#separator:tab\nw\tt\n", "deck.csv", SourceFormat::AnkiText},
        {"#HTML:true\nw\tt\n", "deck.txt", SourceFormat::AnkiText},
        {"#word,translation\nw,t\n", "words.txt", SourceFormat::Delimited},
        {"<b>word</b>,translation\n", "words.kvtml", SourceFormat::Delimited},
        {"w\0t"s, "words.csv", SourceFormat::NotText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecogniseFormat(c.bytes, c.name), c.format);
    }
}

// FindColumn matches the header name without regard to case. Read without a header, the header
// line stays a data row and no column can be found by name. An empty source maps all three entry
// columns to -1.
TEST(ImportSource, ASpreadsheetsHeaderNamesItsColumns) {
    const std::string csv = "Translation;Word\nдом;house\n";
    const SourceTable guessed = ReadSource(csv, "words.csv");
    ASSERT_EQ(guessed.columns.size(), 2u);
    EXPECT_EQ(guessed.columns[1].name, u"Word");
    EXPECT_EQ(guessed.rows, (std::vector<std::vector<std::u16string>>{{u"дом", u"house"}}));
    EXPECT_EQ(FindColumn(guessed, u"word"), 1);
    const SourceTable unnamed = ReadSource(csv, "words.csv", false);
    EXPECT_EQ(unnamed.rows.size(), 2u);
    EXPECT_EQ(FindColumn(unnamed, u"word"), -1);
    EXPECT_EQ(ReadSource("", "empty.csv").mapping.source, (std::array<int, 3>{-1, -1, -1}));
}

}  // namespace
}  // namespace qrv::editor
