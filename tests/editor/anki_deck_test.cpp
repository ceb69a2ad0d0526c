// Packages written by anki-apkg-export, another program's writer (tests/editor/anki_apkg_export), made by
// the ctest fixture AnkiDecks.Make into QRV_ANKI_DECKS.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "editor/anki_package.h"
#include "platform/text.h"

namespace qrv::editor {
namespace {

using ::testing::ElementsAre;

AnkiNotes ReadDeck(const char* name) {
    const std::filesystem::path file = std::filesystem::path(QRV_ANKI_DECKS) / name;
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << file << " is missing: ctest runs the fixture AnkiDecks.Make that writes it";
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(LooksLikeZip(bytes));
    return ReadAnkiPackage(bytes);
}

std::vector<std::u16string> Note(const char* front, const char* back) {
    return {U16(front), U16(back)};
}

TEST(AnkiDecks, ReadsADeckOfHtmlAndEveryScriptAsWritten) {
    const AnkiNotes read = ReadDeck("small.apkg");
    ASSERT_EQ(read.error, "");
    EXPECT_THAT(read.fieldNames, ElementsAre(u"Front", u"Back"));
    EXPECT_THAT(read.notes, ElementsAre(Note("house", "дом"), Note("<b>cat</b>", "кошка<br>кот"),
                                        Note("Tom &amp; Jerry", "&nbsp;Том и Джерри"), Note("smile 😀", "улыбка"),
                                        Note("lonely", "")));
    EXPECT_EQ(read.otherTypeNotes, 0u);
}

TEST(AnkiDecks, ReadsADeckLongerThanABaseInOrder) {
    const AnkiNotes read = ReadDeck("long.apkg");
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.notes.size(), 350u);
    for (size_t i = 0; i < read.notes.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        ASSERT_EQ(read.notes[i], Note(("word " + n).c_str(), ("слово " + n).c_str())) << i;
    }
}

}  // namespace
}  // namespace qrv::editor
