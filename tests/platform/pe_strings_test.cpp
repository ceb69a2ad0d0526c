#include "platform/pe_strings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace qrv {
namespace {

const std::filesystem::path kPacks = std::filesystem::path(QRV_FIXTURES_DIR) / "packs";

// The texts of tests/fixtures/packs/mingw_pack.rc. Id 1 exists in English and Russian: English comes
// first in the directory. Id 40 exists in Russian only.
const std::map<uint32_t, std::u16string> kMingwTexts{{1, u"Settings"},
                                                     {2, u"About"},
                                                     {17, u"Statistics"},
                                                     {40, u"Транскрипция [ˈwɜːd]"},
                                                     {94, u"Cannot open the base %s"},
                                                     {1000, u"Far block"}};

// Ids the pack does not have: in defined blocks, in missing blocks, and past the last possible block.
const std::vector<uint32_t> kAbsentIds{0, 3, 15, 16, 30, 41, 95, 999, 1001, 65535, 0xFFFFF, 0xFFFFFFFF};

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

class MingwPackTest : public testing::TestWithParam<const char*> {};

TEST_P(MingwPackTest, FindsEveryTextOfAPackBuiltByAnotherTool) {
    const auto table = StringTable::FromFile(kPacks / GetParam());
    ASSERT_TRUE(table.has_value());
    for (const auto& [id, text] : kMingwTexts) EXPECT_EQ(table->Load(id), text) << "id " << id;
    for (uint32_t id : kAbsentIds) EXPECT_EQ(table->Load(id), u"") << "id " << id;
}

INSTANTIATE_TEST_SUITE_P(Pe32AndPe32Plus, MingwPackTest, testing::Values("mingw_pack32.dll", "mingw_pack64.dll"));

// The language of a pack is the primary language its first block of texts is filed under, sublanguage
// aside: English (0x0409) first among the two of the MinGW pack, Russian (0x0419) for the built one.
TEST(StringTableLanguageTest, IsThePrimaryLanguageOfTheFirstBlock) {
    for (const char* pack : {"mingw_pack32.dll", "mingw_pack64.dll"})
        EXPECT_EQ(StringTable::FromFile(kPacks / pack)->PrimaryLanguage(), 0x09) << pack;
    const auto russian = StringTable::FromFile(std::filesystem::path(QRV_PROGRAM_DIR) / "Langs" / "Russian.dll");
    ASSERT_TRUE(russian.has_value());
    EXPECT_EQ(russian->PrimaryLanguage(), 0x19);
}

TEST(StringTableFileTest, RefusesWhatIsNotAReadableFileWithinTheSizeCap) {
    const auto folder = std::filesystem::temp_directory_path() / ("qrv_pe_strings_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto oversized = folder / "oversized.dll";
    std::filesystem::copy_file(kPacks / "mingw_pack32.dll", oversized);
    std::filesystem::resize_file(oversized, StringTable::kMaxFileBytes + 1);  // sparse; still a valid image

    EXPECT_FALSE(StringTable::FromFile(folder / "missing.dll").has_value());
    EXPECT_FALSE(StringTable::FromFile(folder).has_value());
    EXPECT_FALSE(StringTable::FromFile(oversized).has_value());
    std::filesystem::resize_file(oversized, StringTable::kMaxFileBytes);
    EXPECT_EQ(StringTable::FromFile(oversized)->Load(17), u"Statistics");
    std::filesystem::remove_all(folder);
}

// ---- Malformed images, made by damaging the PE32 fixture at offsets found by walking it. ----

uint32_t U32At(const std::vector<uint8_t>& b, std::size_t at) {
    return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | static_cast<uint32_t>(b.at(at + 3)) << 24;
}
uint16_t U16At(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8);
}
void Put32(std::vector<uint8_t>& b, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, std::size_t at, uint16_t value) {
    for (int i = 0; i < 2; ++i) b.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

// File offsets of the structures the mutations aim at.
struct Layout {
    std::size_t peHeader = 0, fileHeader = 0, optionalHeader = 0, resourceDirectoryEntry = 0;
    std::size_t sectionTable = 0, headersEnd = 0;
    std::size_t root = 0, typeDirectory = 0, firstBlockDirectory = 0, secondBlockDirectory = 0;
    std::size_t firstDataEntry = 0, secondDataEntry = 0, firstData = 0;
};

std::size_t RvaToOffset(const std::vector<uint8_t>& b, const Layout& l, uint32_t rva) {
    for (std::size_t s = l.sectionTable; s < l.headersEnd; s += 40) {
        const uint32_t va = U32At(b, s + 12);
        if (rva >= va && rva < va + U32At(b, s + 8)) return U32At(b, s + 20) + (rva - va);
    }
    ADD_FAILURE() << "rva not in a section";
    return 0;
}

Layout WalkFixture(const std::vector<uint8_t>& b) {
    Layout l;
    l.peHeader = U32At(b, 0x3C);
    l.fileHeader = l.peHeader + 4;
    l.optionalHeader = l.fileHeader + 20;
    l.resourceDirectoryEntry = l.optionalHeader + 96 + 2 * 8;
    l.sectionTable = l.optionalHeader + U16At(b, l.fileHeader + 16);
    l.headersEnd = l.sectionTable + 40 * U16At(b, l.fileHeader + 2);
    l.root = RvaToOffset(b, l, U32At(b, l.resourceDirectoryEntry));
    const auto entryTarget = [&](std::size_t directory, int index) {
        return l.root + (U32At(b, directory + 16 + 8 * index + 4) & 0x7FFFFFFF);
    };
    l.typeDirectory = entryTarget(l.root, 0);  // the only type: RT_STRING
    l.firstBlockDirectory = entryTarget(l.typeDirectory, 0);
    l.secondBlockDirectory = entryTarget(l.typeDirectory, 1);
    l.firstDataEntry = entryTarget(l.firstBlockDirectory, 0);
    l.secondDataEntry = entryTarget(l.secondBlockDirectory, 0);
    l.firstData = RvaToOffset(b, l, U32At(b, l.firstDataEntry));
    return l;
}

enum class Expect {
    NotLoaded,
    NoStrings,  // loads, every text empty
    Subset,     // loads, every text is either right or empty; `kept` ids still right
    Loads,      // loads; texts may be wrong (e.g. overlapping data), but reading them is safe
};

struct Damage {
    const char* name;
    void (*apply)(std::vector<uint8_t>& bytes, const Layout& l);
    Expect expect;
    std::vector<uint32_t> kept;
};

const Damage kDamages[] = {
    {"empty", [](auto& b, auto&) { b.clear(); }, Expect::NotLoaded, {}},
    {"bad MZ magic", [](auto& b, auto&) { b[0] = 'X'; }, Expect::NotLoaded, {}},
    {"bad PE signature", [](auto& b, auto& l) { b[l.peHeader + 1] = 'X'; }, Expect::NotLoaded, {}},
    {"PE header offset past the end", [](auto& b, auto&) { Put32(b, 0x3C, 0xFFFFFFF0); }, Expect::NotLoaded, {}},
    {"unknown optional header magic",
     [](auto& b, auto& l) { Put16(b, l.optionalHeader, 0x10C); },
     Expect::NotLoaded,
     {}},
    {"optional header size past the end",
     [](auto& b, auto& l) { Put16(b, l.fileHeader + 16, 0xFFFF); },
     Expect::NotLoaded,
     {}},
    {"optional header too short for the data directories",
     [](auto& b, auto& l) { Put16(b, l.fileHeader + 16, 90); },
     Expect::NotLoaded,
     {}},
    {"section count past the end", [](auto& b, auto& l) { Put16(b, l.fileHeader + 2, 0xFFFF); }, Expect::NotLoaded, {}},
    {"more sections than the loader allows",
     [](auto& b, auto& l) {
         b.resize(l.sectionTable + 97 * 40);
         Put16(b, l.fileHeader + 2, 97);
     },
     Expect::NotLoaded,
     {}},
    {"no resource data directory", [](auto& b, auto& l) { Put32(b, l.optionalHeader + 92, 2); }, Expect::NoStrings, {}},
    {"resource directory size 0",
     [](auto& b, auto& l) { Put32(b, l.resourceDirectoryEntry + 4, 0); },
     Expect::NoStrings,
     {}},
    {"resource RVA out of range",
     [](auto& b, auto& l) { Put32(b, l.resourceDirectoryEntry, 0x7FFFFFF0); },
     Expect::NoStrings,
     {}},
    {"no sections", [](auto& b, auto& l) { Put16(b, l.fileHeader + 2, 0); }, Expect::NoStrings, {}},
    {"root directory points to itself",
     [](auto& b, auto& l) { Put32(b, l.root + 16 + 4, 0x80000000); },
     Expect::NoStrings,
     {}},
    {"block directory points to its parent",
     [](auto& b, auto& l) { Put32(b, l.typeDirectory + 16 + 4, 0x80000000 | (l.typeDirectory - l.root)); },
     Expect::Subset,
     {17, 40, 94, 1000}},
    {"language entry points to the root",
     [](auto& b, auto& l) { Put32(b, l.secondBlockDirectory + 16 + 4, 0); },
     Expect::Subset,
     {1, 2, 40, 94, 1000}},
    {"thousands of entries all pointing back at their own directory",
     [](auto& b, auto& l) {
         constexpr uint32_t kCount = 2000, kSize = 16 + 8 * kCount;
         const std::size_t resourceSection = l.headersEnd - 40;  // the last section
         b.resize(l.root + kSize);
         Put32(b, resourceSection + 8, kSize);
         Put32(b, resourceSection + 16, kSize);
         Put16(b, l.root + 12, 0);
         Put16(b, l.root + 14, kCount);
         for (uint32_t i = 0; i < kCount; ++i) {
             Put32(b, l.root + 16 + 8 * i, 6);
             Put32(b, l.root + 16 + 8 * i + 4, 0x80000000);
         }
     },
     Expect::NoStrings,
     {}},
    {"huge NumberOfIdEntries", [](auto& b, auto& l) { Put16(b, l.root + 14, 0xFFFF); }, Expect::NoStrings, {}},
    {"huge NumberOfNamedEntries", [](auto& b, auto& l) { Put16(b, l.root + 12, 0xFFFF); }, Expect::NoStrings, {}},
    {"huge block count", [](auto& b, auto& l) { Put16(b, l.typeDirectory + 14, 0xFFFF); }, Expect::NoStrings, {}},
    {"data entry offset past the section",
     [](auto& b, auto& l) { Put32(b, l.secondBlockDirectory + 16 + 4, 0x7FFFFFF0); },
     Expect::Subset,
     {1, 2, 40, 94, 1000}},
    {"string data RVA out of range",
     [](auto& b, auto& l) { Put32(b, l.secondDataEntry, 0x7FFFFFF0); },
     Expect::Subset,
     {1, 2, 40, 94, 1000}},
    {"string data size huge",
     [](auto& b, auto& l) { Put32(b, l.firstDataEntry + 4, 0xFFFFFFFF); },
     Expect::Subset,
     {1, 2, 17, 40, 94, 1000}},
    {"string data size cut inside the second text",
     [](auto& b, auto& l) { Put32(b, l.firstDataEntry + 4, 2 + 2 + 2 * 8 + 2 + 4); },
     Expect::Subset,
     {1, 17}},
    {"string length past the end",
     [](auto& b, auto& l) { Put16(b, l.firstData + 4 + 2 * 8, 0x7FFF); },
     Expect::Subset,
     {1, 17, 40}},
    {"two blocks share their data",
     [](auto& b, auto& l) { Put32(b, l.secondDataEntry, U32At(b, l.firstDataEntry)); },
     Expect::Loads,
     {1, 2}},
};

void CheckTexts(const StringTable& table, const Damage& damage) {
    for (const auto& [id, text] : kMingwTexts) {
        const std::u16string loaded = table.Load(id);
        if (damage.expect == Expect::NoStrings) {
            EXPECT_EQ(loaded, u"") << "id " << id;
        } else if (damage.expect == Expect::Subset && !loaded.empty()) {
            EXPECT_EQ(loaded, text) << "id " << id;
        }
    }
    for (uint32_t id : damage.kept) EXPECT_EQ(table.Load(id), kMingwTexts.at(id)) << "id " << id;
    for (uint32_t id = 0; id < 2000; ++id) table.Load(id);
}

TEST(StringTableMalformedTest, BrokenImagesDoNotLoadOrLackTexts) {
    const std::vector<uint8_t> original = ReadBytes(kPacks / "mingw_pack32.dll");
    const Layout layout = WalkFixture(original);
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        std::vector<uint8_t> bytes = original;
        damage.apply(bytes, layout);
        const auto table = StringTable::FromBytes(bytes);
        ASSERT_EQ(table.has_value(), damage.expect != Expect::NotLoaded);
        if (table) CheckTexts(*table, damage);
    }
}

// Cut inside the headers: not an image. Cut later: whatever survives is read, nothing else.
TEST(StringTableMalformedTest, TruncatedImages) {
    const std::vector<uint8_t> original = ReadBytes(kPacks / "mingw_pack32.dll");
    const Layout l = WalkFixture(original);
    const std::vector<std::size_t> cuts{1,
                                        0x3C,
                                        0x3F,
                                        l.peHeader + 2,
                                        l.fileHeader + 10,
                                        l.optionalHeader + 50,
                                        l.sectionTable + 20,
                                        l.headersEnd - 1,
                                        l.headersEnd,
                                        l.root + 8,
                                        l.root + 20,
                                        l.firstDataEntry + 8,
                                        l.firstData + 1,
                                        l.firstData + 30,
                                        original.size() - 1};
    const Damage subset{"", nullptr, Expect::Subset, {}};
    for (std::size_t cut : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const auto table = StringTable::FromBytes(std::span(original).first(cut));
        ASSERT_EQ(table.has_value(), cut >= l.headersEnd);
        if (table) CheckTexts(*table, subset);
    }
}

TEST(StringTableMalformedTest, RefusesImagesOverTheSizeCap) {
    std::vector<uint8_t> bytes = ReadBytes(kPacks / "mingw_pack32.dll");
    bytes.resize(StringTable::kMaxFileBytes + 1);
    EXPECT_FALSE(StringTable::FromBytes(bytes).has_value());
}

}  // namespace
}  // namespace qrv
