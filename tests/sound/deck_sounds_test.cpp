/*
 * Tests KeepDeckSounds, which copies each entry's sounds from a deck's media into the sounds
 * folder beside a base, ties them to their entries in the index, and reports counts by cause in a
 * DeckSoundsOutcome. DeckMedia stands in for the deck: it answers size queries and reads from
 * memory and logs every read, so a test can see which files were never opened. The caller owns the
 * SoundBudget and passes it in, so one budget can span several calls.
 */
#include "sound/deck_sounds.h"

#include <gtest/gtest.h>

#include <map>

#include "sound/sound_index.h"
#include "sound/sounds_folder.h"
#include "sound_folder_fixture.h"

namespace qrv::sound {
namespace {

namespace fs = std::filesystem;

// A deck's media in memory; a file may state a size other than the bytes it holds, as a crafted package does.
struct DeckMedia : MediaSource {
    // A held file; stated, when set, is the size that Size reports instead of the real byte count.
    struct File {
        File(std::string held, std::optional<uint64_t> states = std::nullopt)
            : bytes(std::move(held)), stated(states) {}
        std::string bytes;
        std::optional<uint64_t> stated;
    };
    std::map<std::string, File, std::less<>> files;
    std::vector<std::string> read;  // the names whose bytes were asked for

    std::optional<uint64_t> Size(std::string_view name) override {
        const auto found = files.find(name);
        if (found == files.end()) return std::nullopt;
        // The stated size wins, so liar.mp3 below reports 10 even though it holds 100 bytes.
        return found->second.stated.value_or(found->second.bytes.size());
    }
    // Logs the name first, then refuses bytes longer than limit the way a bounded unpacker would;
    // it expects a name held in files.
    std::optional<std::string> Read(std::string_view name, uint64_t limit) override {
        read.emplace_back(name);
        const File& file = files.find(name)->second;
        if (file.bytes.size() > limit) return std::nullopt;
        return file.bytes;
    }
};

// Builds an expected outcome from counts alone; failure and any other fields keep their defaults.
DeckSoundsOutcome Counted(int kept, int unsafe = 0, int missing = 0, int tooLarge = 0, int unreadable = 0) {
    DeckSoundsOutcome outcome;
    outcome.kept = kept, outcome.unsafe = unsafe, outcome.missing = missing, outcome.tooLarge = tooLarge;
    outcome.unreadable = unreadable;
    return outcome;
}

// Lists every path under folder that is not a folder, links included, sorted so the lists compare.
std::vector<std::string> FilesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        if (!item.is_directory() || item.is_symlink()) files.push_back(fs::relative(item.path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(DeckSounds, EachSideKeepsItsFirstSoundOnceTiedToItsEntry) {
    SoundFolderFixture f;
    DeckMedia media;
    media.files = {{"cat.mp3", {"meow"}}, {"кот.ogg", {"кот"}}, {"extra.mp3", {"more"}}};
    SoundBudget budget;
    const DeckSoundsOutcome outcome =
        KeepDeckSounds(f.base,
                       {{"cat", "кот", {"cat.mp3", "extra.mp3"}, {"кот.ogg"}},
                        {"kitty", "кошечка", {"cat.mp3"}, {}},  // the same sound for another entry: one file, read once
                        {"dog", "пёс", {}, {}}},
                       media, budget);
    // Only the first sound of each side is kept, so extra.mp3 is neither counted nor read, and
    // dog, with no sounds, adds nothing.
    EXPECT_EQ(outcome, Counted(2));
    EXPECT_EQ(media.read, (std::vector<std::string>{"cat.mp3", "кот.ogg"}));
    // The budget counts bytes: "meow" is 4 and "кот" is 6 in UTF-8, at two bytes for each Cyrillic
    // letter.
    EXPECT_EQ(budget.Used(), 4u + 6u);
    const SoundIndex index = ReadSoundIndex(f.sounds);
    EXPECT_EQ(index.ties, (std::vector<SoundTie>{{Side::Word, "cat", "кот", "cat.mp3"},
                                                 {Side::Translation, "cat", "кот", "кот.ogg"},
                                                 {Side::Word, "kitty", "кошечка", "cat.mp3"}}));
}

TEST(DeckSounds, HostileNamesABombAndMissingFilesAreCountedAndNothingLeavesTheFolder) {
    SoundFolderFixture f;
    DeckMedia media;
    media.files = {{"../../escape.mp3", {"out"}},
                   {"/tmp/escape.mp3", {"out"}},
                   {"run.sh", {"#!/bin/sh"}},
                   {"bomb.mp3", {"", uint64_t{1} << 40}},      // a terabyte stated: never unpacked
                   {"liar.mp3", {std::string(100, 'x'), 10}},  // holds more than it states
                   {"ok.mp3", {"fine"}}};
    SoundBudget budget;
    const DeckSoundsOutcome outcome = KeepDeckSounds(f.base,
                                                     {{"a", "а", {"../../escape.mp3"}, {"/tmp/escape.mp3"}},
                                                      {"b", "б", {"run.sh"}, {"bomb.mp3"}},
                                                      {"c", "в", {"liar.mp3"}, {"gone.mp3"}},
                                                      {"d", "г", {"ok.mp3"}, {}}},
                                                     media, budget);
    // Kept is ok.mp3; unsafe are the two escaping paths and run.sh; missing is gone.mp3; too large
    // is bomb.mp3 by its stated size; unreadable is liar.mp3, whose read is refused.
    EXPECT_EQ(outcome, Counted(1, 3, 1, 1, 1));
    // The bomb is judged by its Size answer alone and is never read.
    EXPECT_EQ(std::count(media.read.begin(), media.read.end(), "bomb.mp3"), 0);
    // Only the kept sound and the index exist, and nothing was written above root.
    EXPECT_EQ(FilesUnder(f.root), (std::vector<std::string>{"French - sounds/ok.mp3", "French - sounds/sounds.tsv"}));
}

TEST(DeckSounds, EachPartOfASplitDeckGetsItsOwnFolderAndTheDeckOneBudget) {
    SoundFolderFixture f;
    DeckMedia media;
    media.files = {{"one.mp3", {std::string(60, '1')}}, {"two.mp3", {std::string(60, '2')}}};
    // A 100-byte limit per file and per deck: the first 60-byte sound fits, and the second would
    // bring the deck to 120, so it is counted too large.
    SoundBudget budget(100, 100);
    const fs::path first = f.root / "French 1.qrv", second = f.root / "French 2.qrv";
    EXPECT_EQ(KeepDeckSounds(first, {{"one", "1", {"one.mp3"}, {}}}, media, budget), Counted(1));
    EXPECT_EQ(KeepDeckSounds(second, {{"two", "2", {"two.mp3"}, {}}}, media, budget), Counted(0, 0, 0, 1));
    EXPECT_TRUE(fs::exists(SoundsFolder(first) / "one.mp3"));
    // A part that keeps nothing gets no sounds folder.
    EXPECT_FALSE(fs::exists(SoundsFolder(second)));
}

TEST(DeckSounds, AFolderThatCannotBeWrittenStopsTheCopyWithTheSystemsWords) {
    SoundFolderFixture f;
    f.Write(f.sounds, "a file where the folder would be");
    DeckMedia media;
    media.files = {{"cat.mp3", {"meow"}}, {"dog.mp3", {"woof"}}};
    SoundBudget budget;
    const DeckSoundsOutcome outcome =
        KeepDeckSounds(f.base, {{"cat", "кот", {"cat.mp3"}, {}}, {"dog", "пёс", {"dog.mp3"}, {}}}, media, budget);
    EXPECT_EQ(outcome.kept, 0);
    // The failure carries the system's message.
    EXPECT_NE(outcome.failure, "");
    // The copy stops after the first sound, so dog.mp3 is never read, and the file in the folder's
    // place keeps its bytes.
    EXPECT_EQ(media.read, std::vector<std::string>{"cat.mp3"});
    EXPECT_EQ(f.Read(f.sounds), "a file where the folder would be");
}

}  // namespace
}  // namespace qrv::sound
