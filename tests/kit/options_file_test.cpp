/*
 * Tests an INI options file bound to one section: Put calls gather keys in memory, Save writes the
 * entire file at once, and Read calls give each kind of value or a fallback. A key or value that
 * no single line could hold makes Save refuse and leave the file as it was. KeptOptions wraps a
 * value with three callbacks, locating the file, loading it and saving it, and loads at the first
 * Get while saving at each Change or Store.
 */
#include "kit/options_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "kit/kept_options.h"
#include "support/program_folder.h"

namespace qrv::kit {
namespace {

namespace fs = std::filesystem;

// Reads the file in binary so the CRLF line ends can be compared exactly.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every test starts from a fresh folder in which mine.ini does not yet exist.
struct OptionsFiles : ::testing::Test {
    test::ProgramFolder folder;
    fs::path file = folder.path / "mine.ini";
};

TEST_F(OptionsFiles, SavedLinesAreTheWholeFileAndReadBackByKind) {
    OptionsFile options(file, "Mine");
    options.PutBool("On", true);
    options.PutBool("Off", false);
    options.PutInteger("Speed", 150);
    options.PutString("Voice", "en-gb");
    ASSERT_EQ(options.Save(), std::nullopt);
    // Save writes the section header and then the keys in the order they were put, booleans as 1
    // or 0, each line ending in CRLF.
    EXPECT_EQ(Bytes(file), "[Mine]\r\nOn=1\r\nOff=0\r\nSpeed=150\r\nVoice=en-gb\r\n");

    const OptionsFile read(file, "MINE");  // names match ignoring case, as in every INI file of the program
    EXPECT_TRUE(read.ReadBool("on", false));
    EXPECT_FALSE(read.ReadBool("Off", true));
    EXPECT_EQ(read.ReadInteger("speed", 0), 150);
    EXPECT_EQ(read.ReadString("Voice", ""), "en-gb");
}

TEST_F(OptionsFiles, WhatCannotBeReadGivesTheFallback) {
    // Speed holds no number and On holds "yes", which is not read as a boolean; Voice sits under
    // another section.
    folder.WriteFile("mine.ini", "[Mine]\r\nSpeed=fast\r\nOn=yes\r\n[Other]\r\nVoice=ru\r\n");
    const OptionsFile read(file, "Mine");
    const struct {
        const char* key;
        int32_t fallback, expected;
    } integers[] = {{"Speed", 7, 7}, {"Missing", 9, 9}};
    for (const auto& c : integers) EXPECT_EQ(read.ReadInteger(c.key, c.fallback), c.expected) << c.key;
    // An unreadable boolean gives back whichever fallback is passed, true or false.
    EXPECT_TRUE(read.ReadBool("On", true));
    EXPECT_FALSE(read.ReadBool("On", false));
    EXPECT_EQ(read.ReadString("Voice", "en"), "en");  // another section's key
    // A file that does not exist gives the fallback as well.
    EXPECT_EQ(OptionsFile(folder.path / "none.ini", "Mine").ReadInteger("Speed", 3), 3);
}

// A line break would forge other lines; the file keeps what it held.
TEST_F(OptionsFiles, AKeyOrValueNoLineCanHoldIsRefusedAndTheFileStays) {
    folder.WriteFile("mine.ini", "[Mine]\r\nOn=1\r\n");
    const struct {
        const char* key;
        std::string value;
    } cases[] = {
        {"Voice", "en\r\nOn=0"}, {"Voice", "en\n"}, {"Voice", std::string("en\0x", 4)},
        {"", "1"},               {"A=B", "1"},      {";Comment", "1"},
        {"[Section]", "1"},      {" Padded", "1"},
    };
    // Kept is a valid key put before the bad one, and it is not written either: the save is
    // refused as a whole and returns a reason.
    for (const auto& c : cases) {
        OptionsFile options(file, "Mine");
        options.PutBool("Kept", true);
        options.PutString(c.key, c.value);
        EXPECT_NE(options.Save(), std::nullopt) << c.key;
        EXPECT_EQ(Bytes(file), "[Mine]\r\nOn=1\r\n") << c.key;
    }
}

TEST_F(OptionsFiles, AFileThatCannotBeWrittenSaysWhyAndStaysAsItWas) {
    OptionsFile options(folder.path / "missing folder" / "mine.ini", "Mine");
    options.PutBool("On", true);
    // Save does not create the missing folder, and it reports why it could not write.
    EXPECT_NE(options.Save(), std::nullopt);
    EXPECT_FALSE(fs::exists(folder.path / "missing folder"));
}

// What a plug-in keeps of its options: the file read at the first need only, every change saved.
TEST_F(OptionsFiles, KeptOptionsAreReadOnceAndSavedAtEachChange) {
    int located = 0, loaded = 0;
    KeptOptions<int> kept([&] { ++located; return file; },
                          [&](const fs::path& from) { ++loaded; return OptionsFile(from, "Mine").ReadInteger("N", 4); },
                          [](const fs::path& to, const int& n) {
                              OptionsFile options(to, "Mine");
                              options.PutInteger("N", n);
                              return options.Save();
                          });
    // Making the kept options calls neither the locating nor the loading callback.
    EXPECT_EQ(located + loaded, 0);
    EXPECT_EQ(kept.Get(), 4);
    EXPECT_EQ(kept.Change(5), std::nullopt);
    EXPECT_EQ(Bytes(file), "[Mine]\r\nN=5\r\n");
    // Get hands back a reference, so assigning through it changes the value only in memory until
    // Store saves it.
    kept.Get() = 6;
    EXPECT_EQ(kept.Store(), std::nullopt);
    EXPECT_EQ(kept.Get(), 6);
    EXPECT_EQ(Bytes(file), "[Mine]\r\nN=6\r\n");
    // The file is located and loaded once over all of Get, Change and Store.
    EXPECT_EQ(located, 1);
    EXPECT_EQ(loaded, 1);
}

TEST_F(OptionsFiles, KeptOptionsHoldForTheRunWhenTheyCannotBeSaved) {
    KeptOptions<int> kept([&] { return folder.path / "missing folder" / "mine.ini"; },
                          [](const fs::path&) { return 1; },
                          [](const fs::path& to, const int& n) {
                              OptionsFile options(to, "Mine");
                              options.PutInteger("N", n);
                              return options.Save();
                          });
    // Change reports the failed save but still keeps the new value for the rest of the run.
    EXPECT_NE(kept.Change(2), std::nullopt);
    EXPECT_EQ(kept.Get(), 2);
}

}  // namespace
}  // namespace qrv::kit
