#include "editor/anki_package.h"

#include "editor/import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text.h"
#include "support/anki_writer.h"
#include "support/fake_editor_shell.h"
#include "support/scoped_environment.h"

namespace qrv::editor {
namespace {

using qrv::test::AnkiCollection;
using qrv::test::AnkiNote;
using qrv::test::JoinFields;
using qrv::test::Zip;
using qrv::test::ZipEntry;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int64_t kBasic = 1000;
constexpr int64_t kVocab = 2000;
constexpr const char* kPlaceholder =
    "Please update to the latest Anki version, then import the .colpkg/.apkg file again.\x1f";

AnkiCollection Deck(std::vector<AnkiNote> notes) {
    return {{{kBasic, "Basic", {"Front", "Back"}}, {kVocab, "Vocabulary", {"Word", "Meaning", "IPA"}}},
            std::move(notes),
            std::nullopt};
}

enum class Layout { Anki2, Anki21, Anki21b };

ZipEntry Collection(Layout layout, const AnkiCollection& deck) {
    switch (layout) {
        case Layout::Anki2: return {"collection.anki2", qrv::test::LegacyCollection(deck)};
        case Layout::Anki21: return {"collection.anki21", qrv::test::LegacyCollection(deck)};
        case Layout::Anki21b: return {"collection.anki21b", qrv::test::Zstd(qrv::test::Schema18Collection(deck)), true};
    }
    return {};
}

std::string Package(Layout layout, const AnkiCollection& deck) {
    return Zip({Collection(layout, deck), {"media", "{}"}});
}

std::vector<std::u16string> U16s(const std::vector<std::string>& texts) {
    std::vector<std::u16string> converted;
    for (const std::string& text : texts) converted.push_back(U16(text));
    return converted;
}

std::vector<std::u16string> Names(const SourceTable& table) {
    std::vector<std::u16string> names;
    for (const SourceColumn& column : table.columns) names.push_back(column.name);
    return names;
}

using editor::test::RowsOf;

class EveryLayout : public ::testing::TestWithParam<Layout> {};

// Notes stored out of id order, one of another note type, Anki's placeholder, HTML, a sound and an empty field.
TEST_P(EveryLayout, ReadsEveryNoteInIdOrderAsTextUnderItsFieldsNames) {
    const AnkiCollection deck = Deck({
        {30, kBasic, JoinFields({"<b>cat</b>", "кошка<br>кот [sound:cat.mp3]"})},
        {10, kBasic, JoinFields({"house", "дом"})},
        {15, kVocab, JoinFields({"Hund", "dog", "hʊnt"})},
        {5, kBasic, kPlaceholder},
        {20, kBasic, JoinFields({"smile 😀", ""})},
    });
    const SourceTable read = ReadAnkiPackage(Package(GetParam(), deck));
    ASSERT_FALSE(read.failure) << read.failure.detail;
    EXPECT_EQ(Names(read), U16s({"Front", "Back", "Word", "Meaning", "IPA"}));
    EXPECT_THAT(RowsOf(read), ElementsAre(U16s({"house", "дом", "", "", ""}), U16s({"", "", "Hund", "dog", "hʊnt"}),
                                          U16s({"smile 😀", "", "", "", ""}), U16s({"cat", "кошка кот", "", "", ""})));
    EXPECT_THAT(read.Sounds(3, 1), ElementsAre("cat.mp3"));
    EXPECT_TRUE(read.HasColumn(0, 1));
    EXPECT_FALSE(read.HasColumn(0, 2)) << "a Basic note has no Word";
    EXPECT_TRUE(read.HasColumn(1, 4));
}

TEST_P(EveryLayout, AnEmptyDeckReadsAsNoNotes) {
    const SourceTable read = ReadAnkiPackage(Package(GetParam(), Deck({})));
    EXPECT_FALSE(read.failure);
    EXPECT_EQ(read.RowCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(AnkiPackage, EveryLayout, ::testing::Values(Layout::Anki2, Layout::Anki21, Layout::Anki21b));

TEST(AnkiPackage, TheNewestLayoutWins) {
    const auto deckOf = [](const char* word) { return Deck({{1, kBasic, JoinFields({word, "x"})}}); };
    const AnkiCollection placeholder = Deck({{1, kBasic, kPlaceholder}});
    struct Case {
        const char* name;
        std::vector<ZipEntry> entries;
        const char* word;
    };
    const Case cases[] = {
        {"anki2 and anki21",
         {Collection(Layout::Anki2, deckOf("old")), Collection(Layout::Anki21, deckOf("newer"))},
         "newer"},
        {"placeholder beside anki21b",
         {Collection(Layout::Anki2, placeholder), Collection(Layout::Anki21b, deckOf("newest"))},
         "newest"},
        {"all three, newest first in the zip",
         {Collection(Layout::Anki21b, deckOf("newest")), Collection(Layout::Anki21, deckOf("newer")),
          Collection(Layout::Anki2, deckOf("old"))},
         "newest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceTable read = ReadAnkiPackage(Zip(c.entries));
        ASSERT_FALSE(read.failure);
        EXPECT_THAT(RowsOf(read), ElementsAre(U16s({c.word, "x"})));
    }
}

// Notes of every note type that has the chosen fields come in; of the others, each is counted.
TEST(AnkiPackage, NoteTypesSharingTheChosenFieldsAreImportedTogether) {
    constexpr int64_t kReversed = 3000, kCloze = 4000;
    const AnkiCollection deck{{{kBasic, "Basic", {"Front", "Back"}},
                               {kReversed, "Basic (and reversed card)", {"front", "Back", "Extra"}},
                               {kCloze, "Cloze", {"Text", "Back Extra"}}},
                              {{1, kBasic, JoinFields({"a", "b"})},
                               {2, kReversed, JoinFields({"c", "d", "e"})},
                               {3, kCloze, JoinFields({"{{c1::f}}", "g"})},
                               {4, kBasic, JoinFields({"h", "i"})}},
                              std::nullopt};
    for (Layout layout : {Layout::Anki21, Layout::Anki21b}) {
        const SourceTable read = ReadAnkiPackage(Package(layout, deck));
        ASSERT_FALSE(read.failure);
        EXPECT_EQ(Names(read), U16s({"Front", "Back", "Extra", "Text", "Back Extra"}));
        const MappedRows frontBack = MapRows(read, read.mapping, false);
        EXPECT_EQ(editor::test::WordsOf(frontBack.entries), U16s({"a", "c", "h"}));
        EXPECT_EQ(frontBack.lackingFields, 1u);
        const MappedRows withExtra = MapRows(read, ColumnMapping{{0, 2, 1}}, false);
        EXPECT_EQ(editor::test::WordsOf(withExtra.entries), U16s({"c"}));
        EXPECT_EQ(withExtra.lackingFields, 3u);
    }
}

// A note type the collection does not describe (a damaged export) still gives its notes.
TEST(AnkiPackage, NumbersTheFieldsOfAnUndescribedNoteType) {
    AnkiCollection deck = Deck({{1, 777, JoinFields({"a", "b", "c"})}, {2, 777, JoinFields({"d"})}});
    for (Layout layout : {Layout::Anki21, Layout::Anki21b}) {
        const SourceTable read = ReadAnkiPackage(Package(layout, deck));
        ASSERT_FALSE(read.failure);
        EXPECT_EQ(Names(read), U16s({"1", "2", "3"}));
        EXPECT_THAT(RowsOf(read), ElementsAre(U16s({"a", "b", "c"}), U16s({"d", "", ""})));
    }
}

// A collection copied while Anki had it open in WAL mode says so in its header.
TEST(AnkiPackage, ReadsACollectionMarkedForWal) {
    std::string database = qrv::test::LegacyCollection(Deck({{1, kBasic, JoinFields({"a", "b"})}}));
    database[18] = database[19] = 2;
    const SourceTable read = ReadAnkiPackage(Zip({{"collection.anki21", database}}));
    ASSERT_FALSE(read.failure);
    EXPECT_THAT(RowsOf(read), ElementsAre(U16s({"a", "b"})));
}

TEST(AnkiPackage, LooksLikeZipByTheFirstBytes) {
    const std::pair<std::string, bool> cases[] = {
        {std::string("PK\3\4rest", 8), true},
        {std::string("PK\5\6", 4), true},
        {std::string("PK\3", 3), false},
        {"", false},
        {"word;translation\n", false},
        {std::string("PK\1\2", 4), false},
        {std::string("SQLite format 3\0", 16), false},
    };
    for (const auto& [bytes, zip] : cases) EXPECT_EQ(LooksLikeZip(bytes), zip) << bytes;
}

// The media a deck's notes name, in the older layouts' JSON map and the newest layout's compressed list.
TEST(AnkiPackage, AMediaFileIsFoundByTheNameItsNotesGive) {
    const AnkiCollection deck = Deck({{1, kBasic, JoinFields({"cat [sound:cat.mp3]", "кошка"})}});
    const std::string legacy = Zip({Collection(Layout::Anki21, deck),
                                    {"media", R"({"0": "cat.mp3", "1": "dog.mp3"})"},
                                    {"0", "cat sound"},
                                    {"1", "dog sound"}});
    // MediaEntries { MediaEntry { name = "cat.mp3" } MediaEntry { name = "dog.mp3" } }
    const std::string list = std::string("\x0a\x09\x0a\x07") + "cat.mp3" + "\x0a\x09\x0a\x07" + "dog.mp3";
    const std::string newest = Zip({Collection(Layout::Anki21b, deck),
                                    {"media", qrv::test::Zstd(list)},
                                    {"0", qrv::test::Zstd("cat sound")},
                                    {"1", qrv::test::Zstd("dog sound")}});
    for (const std::string* package : {&legacy, &newest}) {
        EXPECT_EQ(ReadAnkiMedia(*package, "dog.mp3").bytes, "dog sound");
        EXPECT_EQ(ReadAnkiMedia(*package, "cat.mp3").bytes, "cat sound");
        const AnkiMedia missing = ReadAnkiMedia(*package, "bird.mp3");
        EXPECT_TRUE(missing.bytes.empty());
        EXPECT_FALSE(missing.failure);
    }
    AnkiLimits small;
    small.mediaFileBytes = 4;
    EXPECT_EQ(ReadAnkiMedia(legacy, "cat.mp3", small).failure.problem, ReadProblem::CollectionTooLarge);
}

struct Hostile {
    const char* name;
    std::string bytes;
    ReadProblem problem;
    const char* detail = "";
    AnkiLimits limits = {};
};

std::vector<Hostile> HostilePackages() {
    const std::string good = Package(Layout::Anki21, Deck({{1, kBasic, JoinFields({"a", "b"})}}));
    const std::string schema18 = qrv::test::Schema18Collection(Deck({{1, kBasic, JoinFields({"a", "b"})}}));
    const std::string zeros(2 << 20, '\0');
    const AnkiLimits oneMiB{1 << 20, 1 << 20};
    // A value computed on every read: 50 MB a row, 200 rows, from a file of a few KiB.
    const std::string generated = qrv::test::DatabaseOf(
        "CREATE TABLE col (models text); INSERT INTO col VALUES ('{}');"
        "CREATE TABLE notes (id integer PRIMARY KEY, mid integer, flds text GENERATED ALWAYS AS "
        "(printf('%.*c', 50000000, 'x')) VIRTUAL);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
        "INSERT INTO notes (id, mid) SELECT i, 1 FROM n");
    const std::string computedDefault = qrv::test::DatabaseOf(
        "CREATE TABLE col (models text); INSERT INTO col VALUES ('{}');"
        "CREATE TABLE notes (id integer PRIMARY KEY, mid integer, flds text DEFAULT (printf('%.*c', 50000000, 'x')))");
    AnkiCollection withBrokenModels = Deck({{1, kBasic, JoinFields({"a", "b"})}});
    withBrokenModels.modelsJson = "{\"1000\": {\"flds\": [";
    const std::string brokenModels = qrv::test::LegacyCollection(withBrokenModels);
    std::string brokenSchema = qrv::test::LegacyCollection(Deck({}));
    brokenSchema.replace(brokenSchema.find("guid text"), 1, "[");
    return {
        {"text named .apkg", "front\tback\n", ReadProblem::NotAPackage},
        {"empty zip", std::string("PK\5\6", 4) + std::string(18, '\0'), ReadProblem::NoCollection},
        {"media only", Zip({{"media", "{}"}}), ReadProblem::NoCollection},
        {"cut in half", good.substr(0, good.size() / 2), ReadProblem::DamagedZip},
        {"cut before its end record", good.substr(0, good.size() - 1), ReadProblem::DamagedZip},
        {"garbage collection", Zip({{"collection.anki2", std::string(4096, 'x')}}), ReadProblem::NotSqlite},
        {"SQLite header, garbage after",
         Zip({{"collection.anki2", std::string("SQLite format 3\0", 16) + std::string(4096, '\x7f')}}),
         ReadProblem::DamagedCollection},
        {"collection without notes",
         Zip({{"collection.anki2", qrv::test::DatabaseOf("CREATE TABLE col (models text)")}}),
         ReadProblem::DamagedCollection, "no such table: notes"},
        // SQLite's message then quotes the statement, line breaks and all.
        {"schema statement broken over lines", Zip({{"collection.anki2", brokenSchema}}),
         ReadProblem::DamagedCollection, "malformed database schema"},
        {"models not JSON", Zip({{"collection.anki2", brokenModels}}), ReadProblem::DamagedCollection,
         "malformed JSON"},
        // A view could make the reader run any query the file likes.
        {"notes as a view",
         Zip({{"collection.anki2",
               qrv::test::DatabaseOf("CREATE TABLE col (models text); INSERT INTO col VALUES ('{}');"
                                     "CREATE VIEW notes (id, mid, flds) AS SELECT 1, 1, 'a'")}}),
         ReadProblem::UnusualNotes},
        {"notes computed on every read", Zip({{"collection.anki2", generated}}), ReadProblem::UnusualNotes},
        {"notes with a computed default", Zip({{"collection.anki2", computedDefault}}), ReadProblem::UnusualNotes},
        {"a note that is not UTF-8", Package(Layout::Anki21, Deck({{1, kBasic, JoinFields({"a", "\xC3("})}})),
         ReadProblem::InvalidUtf8InNote},
        {"anki21b not compressed", Zip({{"collection.anki21b", schema18}}), ReadProblem::NotZstd},
        {"anki21b cut short",
         Zip({{"collection.anki21b", qrv::test::Zstd(schema18).substr(0, qrv::test::Zstd(schema18).size() / 2)}}),
         ReadProblem::DamagedZstd},
        {"declares more than 512 MiB", qrv::test::WithDeclaredSize(good, 600u << 20), ReadProblem::CollectionTooLarge},
        {"declares more than the limit", Zip({{"collection.anki2", zeros}}), ReadProblem::CollectionTooLarge, "",
         oneMiB},
        {"zstd frame declares more than the limit", Zip({{"collection.anki21b", qrv::test::Zstd(zeros)}}),
         ReadProblem::CollectionTooLarge, "", oneMiB},
        {"zstd stream inflates past the limit", Zip({{"collection.anki21b", qrv::test::ZstdStream(zeros)}}),
         ReadProblem::CollectionTooLarge, "", oneMiB},
        {"zip entry inflates past what it declares",
         qrv::test::WithDeclaredSize(Zip({{"collection.anki2", zeros}}), 1000), ReadProblem::CollectionTooLarge, "",
         oneMiB},
        {"only Anki's placeholder", Package(Layout::Anki2, Deck({{1, kBasic, kPlaceholder}})),
         ReadProblem::OnlyPlaceholder},
    };
}

TEST(AnkiPackage, RefusesHostileAndBrokenPackagesWithTheLibrarysOneLine) {
    for (const Hostile& c : HostilePackages()) {
        SCOPED_TRACE(c.name);
        const SourceTable read = ReadAnkiPackage(c.bytes, c.limits);
        EXPECT_EQ(read.failure.problem, c.problem);
        EXPECT_THAT(read.failure.detail, HasSubstr(c.detail));
        EXPECT_EQ(read.failure.detail.find('\n'), std::string::npos);
        EXPECT_EQ(read.RowCount(), 0u);
    }
}
// Every package, sound or not, is read without a file: the temporary folders stay empty.
TEST(AnkiPackage, LeavesNoTemporaryFile) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qrv-anki-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    {
        const qrv::test::ScopedEnvironment tmp("TMPDIR", folder.string());
        const qrv::test::ScopedEnvironment sqliteTmp("SQLITE_TMPDIR", folder.string());
        for (Layout layout : {Layout::Anki2, Layout::Anki21, Layout::Anki21b})
            EXPECT_FALSE(ReadAnkiPackage(Package(layout, Deck({{1, kBasic, JoinFields({"a", "b"})}}))).failure);
        for (const Hostile& c : HostilePackages()) EXPECT_TRUE(ReadAnkiPackage(c.bytes, c.limits).failure) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qrv::editor
