#include "editor/anki_package.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text.h"
#include "support/anki_writer.h"
#include "support/scoped_environment.h"

namespace qrv::editor {
namespace {

using test::AnkiCollection;
using test::AnkiNote;
using test::JoinFields;
using test::Zip;
using test::ZipEntry;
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
        case Layout::Anki2: return {"collection.anki2", test::LegacyCollection(deck)};
        case Layout::Anki21: return {"collection.anki21", test::LegacyCollection(deck)};
        case Layout::Anki21b: return {"collection.anki21b", test::Zstd(test::Schema18Collection(deck)), true};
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

class EveryLayout : public ::testing::TestWithParam<Layout> {};

// Notes stored out of id order, one of another note type, Anki's placeholder, HTML and an empty field.
TEST_P(EveryLayout, ReadsTheMainNoteTypesNotesInIdOrderAsStored) {
    const AnkiCollection deck = Deck({
        {30, kBasic, JoinFields({"<b>cat</b>", "кошка<br>кот"})},
        {10, kBasic, JoinFields({"house", "дом"})},
        {15, kVocab, JoinFields({"Hund", "dog", "hʊnt"})},
        {5, kBasic, kPlaceholder},
        {20, kBasic, JoinFields({"smile 😀", ""})},
    });
    const AnkiNotes read = ReadAnkiPackage(Package(GetParam(), deck));
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.fieldNames, U16s({"Front", "Back"}));
    EXPECT_THAT(read.notes,
                ElementsAre(U16s({"house", "дом"}), U16s({"smile 😀", ""}), U16s({"<b>cat</b>", "кошка<br>кот"})));
    EXPECT_EQ(read.otherTypeNotes, 1u);
}

TEST_P(EveryLayout, AnEmptyDeckReadsAsNoNotes) {
    const AnkiNotes read = ReadAnkiPackage(Package(GetParam(), Deck({})));
    EXPECT_EQ(read.error, "");
    EXPECT_TRUE(read.notes.empty());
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
        const AnkiNotes read = ReadAnkiPackage(Zip(c.entries));
        ASSERT_EQ(read.error, "");
        EXPECT_THAT(read.notes, ElementsAre(U16s({c.word, "x"})));
    }
}

TEST(AnkiPackage, TakesTheNoteTypeMostNotesUseAndOfEqualsTheFirstNotes) {
    const AnkiCollection moreVocab = Deck({
        {1, kBasic, JoinFields({"a", "b"})},
        {2, kVocab, JoinFields({"Hund", "dog", "hʊnt"})},
        {3, kVocab, JoinFields({"Katze", "cat", ""})},
    });
    const AnkiNotes vocab = ReadAnkiPackage(Package(Layout::Anki21b, moreVocab));
    EXPECT_EQ(vocab.fieldNames, U16s({"Word", "Meaning", "IPA"}));
    EXPECT_THAT(vocab.notes, ElementsAre(U16s({"Hund", "dog", "hʊnt"}), U16s({"Katze", "cat", ""})));
    EXPECT_EQ(vocab.otherTypeNotes, 1u);

    const AnkiCollection tie = Deck({{2, kBasic, JoinFields({"a", "b"})}, {1, kVocab, JoinFields({"c", "d", "e"})}});
    EXPECT_EQ(ReadAnkiPackage(Package(Layout::Anki21, tie)).fieldNames, U16s({"Word", "Meaning", "IPA"}));
}

// A note type the collection does not describe (a damaged export) still gives its notes.
TEST(AnkiPackage, NumbersTheFieldsOfAnUndescribedNoteType) {
    AnkiCollection deck = Deck({{1, 777, JoinFields({"a", "b", "c"})}, {2, 777, JoinFields({"d"})}});
    for (Layout layout : {Layout::Anki21, Layout::Anki21b}) {
        const AnkiNotes read = ReadAnkiPackage(Package(layout, deck));
        ASSERT_EQ(read.error, "");
        EXPECT_EQ(read.fieldNames, U16s({"1", "2", "3"}));
        EXPECT_THAT(read.notes, ElementsAre(U16s({"a", "b", "c"}), U16s({"d"})));
    }
}

// A collection copied while Anki had it open in WAL mode says so in its header.
TEST(AnkiPackage, ReadsACollectionMarkedForWal) {
    std::string database = test::LegacyCollection(Deck({{1, kBasic, JoinFields({"a", "b"})}}));
    database[18] = database[19] = 2;
    const AnkiNotes read = ReadAnkiPackage(Zip({{"collection.anki21", database}}));
    ASSERT_EQ(read.error, "");
    EXPECT_THAT(read.notes, ElementsAre(U16s({"a", "b"})));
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

struct Hostile {
    const char* name;
    std::string bytes;
    const char* error;
    AnkiLimits limits = {};
};

std::vector<Hostile> HostilePackages() {
    const std::string good = Package(Layout::Anki21, Deck({{1, kBasic, JoinFields({"a", "b"})}}));
    const std::string schema18 = test::Schema18Collection(Deck({{1, kBasic, JoinFields({"a", "b"})}}));
    const std::string zeros(2 << 20, '\0');
    const AnkiLimits oneMiB{1 << 20};
    AnkiCollection withBrokenModels = Deck({{1, kBasic, JoinFields({"a", "b"})}});
    withBrokenModels.modelsJson = "{\"1000\": {\"flds\": [";
    const std::string brokenModels = test::LegacyCollection(withBrokenModels);
    std::string brokenSchema = test::LegacyCollection(Deck({}));
    brokenSchema.replace(brokenSchema.find("guid text"), 1, "[");
    return {
        {"text named .apkg", "front\tback\n", "not a zip archive"},
        {"empty zip", std::string("PK\5\6", 4) + std::string(18, '\0'), "holds no collection"},
        {"media only", Zip({{"media", "{}"}}), "holds no collection"},
        {"cut in half", good.substr(0, good.size() / 2), "damaged or cut short"},
        {"cut before its end record", good.substr(0, good.size() - 1), "damaged or cut short"},
        {"garbage collection", Zip({{"collection.anki2", std::string(4096, 'x')}}), "not an SQLite database"},
        {"SQLite header, garbage after",
         Zip({{"collection.anki2", std::string("SQLite format 3\0", 16) + std::string(4096, '\x7f')}}), "damaged"},
        {"collection without notes", Zip({{"collection.anki2", test::DatabaseOf("CREATE TABLE col (models text)")}}),
         "no such table: notes"},
        // SQLite's message then quotes the statement, line breaks and all.
        {"schema statement broken over lines", Zip({{"collection.anki2", brokenSchema}}), "malformed database schema"},
        {"models not JSON", Zip({{"collection.anki2", brokenModels}}), "malformed JSON"},
        // A view could make the reader run any query the file likes.
        {"notes as a view",
         Zip({{"collection.anki2", test::DatabaseOf("CREATE TABLE col (models text); INSERT INTO col VALUES ('{}');"
                                                    "CREATE VIEW notes (id, mid, flds) AS SELECT 1, 1, 'a'")}}),
         "damaged"},
        {"anki21b not compressed", Zip({{"collection.anki21b", schema18}}), "not zstd-compressed"},
        {"anki21b cut short",
         Zip({{"collection.anki21b", test::Zstd(schema18).substr(0, test::Zstd(schema18).size() / 2)}}),
         "cannot be decompressed"},
        {"declares more than 512 MiB", test::WithDeclaredSize(good, 600u << 20), "zip bomb"},
        {"declares more than the limit", Zip({{"collection.anki2", zeros}}), "zip bomb", oneMiB},
        {"zstd frame declares more than the limit", Zip({{"collection.anki21b", test::Zstd(zeros)}}), "zip bomb",
         oneMiB},
        {"zstd stream inflates past the limit", Zip({{"collection.anki21b", test::ZstdStream(zeros)}}), "zip bomb",
         oneMiB},
        {"zip entry inflates past what it declares", test::WithDeclaredSize(Zip({{"collection.anki2", zeros}}), 1000),
         "zip bomb", oneMiB},
        {"only Anki's placeholder", Package(Layout::Anki2, Deck({{1, kBasic, kPlaceholder}})),
         "asking for a newer version"},
    };
}

TEST(AnkiPackage, RefusesHostileAndBrokenPackagesWithOneLine) {
    for (const Hostile& c : HostilePackages()) {
        SCOPED_TRACE(c.name);
        const AnkiNotes read = ReadAnkiPackage(c.bytes, c.limits);
        EXPECT_THAT(read.error, HasSubstr(c.error));
        EXPECT_EQ(read.error.find('\n'), std::string::npos);
        EXPECT_TRUE(read.notes.empty());
    }
}
// Every package, sound or not, is read without a file: the temporary folders stay empty.
TEST(AnkiPackage, LeavesNoTemporaryFile) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qrv-anki-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    {
        const test::ScopedEnvironment tmp("TMPDIR", folder.string());
        const test::ScopedEnvironment sqliteTmp("SQLITE_TMPDIR", folder.string());
        for (Layout layout : {Layout::Anki2, Layout::Anki21, Layout::Anki21b})
            EXPECT_EQ(ReadAnkiPackage(Package(layout, Deck({{1, kBasic, JoinFields({"a", "b"})}}))).error, "");
        for (const Hostile& c : HostilePackages()) EXPECT_NE(ReadAnkiPackage(c.bytes, c.limits).error, "") << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qrv::editor
