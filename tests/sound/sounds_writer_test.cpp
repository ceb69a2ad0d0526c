/*
 * Tests SoundsWriter, which stores sounds in the sounds folder of a base, ties them to entries and
 * writes the index on Finish. Store gives back the name the sound was stored under, or an empty
 * name with a reason, and Tie should use that returned name. Finish gives nullopt on success and a
 * message otherwise. The tests also check that existing files, links and folders are never written
 * over or written through.
 */
#include "sound/sounds_writer.h"

#include <gtest/gtest.h>

#include "sound_folder_fixture.h"

namespace qrv::sound {
namespace {

namespace fs = std::filesystem;

// Every file under a folder, links included, by path relative to it.
std::vector<std::string> FilesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        if (!item.is_directory() || item.is_symlink()) files.push_back(fs::relative(item.path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(SoundsWriter, StoresEachSoundOnceAndTiesItToItsEntry) {
    SoundFolderFixture f;
    SoundsWriter writer(f.base);
    EXPECT_EQ(writer.Folder(), f.sounds);
    // The same bytes stored again under a stored name give that file back; different bytes under
    // the name get a numbered name, and repeating those bytes gives the numbered file again.
    EXPECT_EQ(writer.Store("cat.mp3", "meow").name, "cat.mp3");
    EXPECT_EQ(writer.Store("cat.mp3", "meow").name, "cat.mp3") << "the same sound again is the same file";
    EXPECT_EQ(writer.Store("cat.mp3", "purr").name, "cat 2.mp3") << "another sound of that name";
    EXPECT_EQ(writer.Store("cat.mp3", "purr").name, "cat 2.mp3");
    writer.Tie(Side::Word, "cat", "кот", "cat.mp3");
    writer.Tie(Side::Word, "kitten", "котёнок", "cat 2.mp3");
    // Finish is the step that writes the index.
    ASSERT_EQ(writer.Finish(), std::nullopt);

    EXPECT_EQ(FilesUnder(f.root), (std::vector<std::string>{"French - sounds/cat 2.mp3", "French - sounds/cat.mp3",
                                                            "French - sounds/sounds.tsv"}));
    EXPECT_EQ(f.Read(f.sounds / "cat 2.mp3"), "purr");
    const SoundIndex index = ReadSoundIndex(f.sounds);
    EXPECT_EQ(TiedSound(f.sounds, index, Side::Word, "kitten", "котёнок"), f.sounds / "cat 2.mp3");
}

TEST(SoundsWriter, ALaterImportAddsItsTiesAndKeepsEveryLineOfTheIndex) {
    SoundFolderFixture f;
    // An index from before, holding a note and a line with too few fields.
    f.Write(f.sounds / "sounds.tsv", "word\tcat\tкот\tcat.mp3\n# a note of mine\nword\tdog\n");
    SoundsWriter writer(f.base);
    writer.Tie(Side::Word, "cat", "кот", writer.Store("cat.ogg", "meow").name);
    writer.Tie(Side::Translation, "cat", "кот", writer.Store("кот.ogg", "кот").name);
    ASSERT_EQ(writer.Finish(), std::nullopt);
    const SoundIndex index = ReadSoundIndex(f.sounds);
    EXPECT_EQ(index.ties, (std::vector<SoundTie>{{Side::Word, "cat", "кот", "cat.ogg"},
                                                 {Side::Translation, "cat", "кот", "кот.ogg"}}));
    // The old word tie of cat is replaced by cat.ogg, the translation tie is added, and both other
    // lines are kept.
    EXPECT_EQ(index.otherLines, (std::vector<std::string>{"# a note of mine", "word\tdog"}));

    SoundsWriter nothingTied(f.base);
    const auto before = fs::last_write_time(f.sounds / "sounds.tsv");
    EXPECT_EQ(nothingTied.Finish(), std::nullopt);
    // Finish with nothing tied leaves the index unwritten, as its unchanged write time shows.
    EXPECT_EQ(fs::last_write_time(f.sounds / "sounds.tsv"), before);
}

TEST(SoundsWriter, NothingIsWrittenThroughALinkNorOverAFileOfTheLearners) {
    SoundFolderFixture f;
    const fs::path outside = f.Write(f.root / "outside" / "cat.mp3", "mine");
    f.Write(f.sounds / "dog.mp3", "my own recording");
    fs::create_symlink(outside, f.sounds / "cat.mp3");
    fs::create_directory(f.sounds / "cow.mp3");

    SoundsWriter writer(f.base);
    // A link, a learner's file and a folder each hold their name, so each new sound gets a
    // numbered name instead.
    EXPECT_EQ(writer.Store("cat.mp3", "meow").name, "cat 2.mp3");
    EXPECT_EQ(writer.Store("dog.mp3", "woof").name, "dog 2.mp3");
    EXPECT_EQ(writer.Store("cow.mp3", "moo").name, "cow 2.mp3");
    EXPECT_EQ(f.Read(outside), "mine");
    EXPECT_EQ(f.Read(f.sounds / "dog.mp3"), "my own recording");
    EXPECT_TRUE(fs::is_symlink(f.sounds / "cat.mp3"));

    // An index that is a link is refused, and what it points to stays as it was.
    const fs::path elsewhere = f.Write(f.root / "outside" / "index.tsv", "word\tx\ty\tx.mp3\n");
    fs::create_symlink(elsewhere, f.sounds / "sounds.tsv");
    writer.Tie(Side::Word, "cat", "кот", "cat 2.mp3");
    // Finish refuses the linked index, and the file it points to keeps its bytes.
    EXPECT_NE(writer.Finish(), std::nullopt);
    EXPECT_EQ(f.Read(elsewhere), "word\tx\ty\tx.mp3\n");
    EXPECT_EQ(FilesUnder(f.root / "outside"), (std::vector<std::string>{"cat.mp3", "index.tsv"}));
}

TEST(SoundsWriter, AFolderThatIsALinkOrAFileIsRefusedWithNothingWritten) {
    SoundFolderFixture f;
    fs::create_directory(f.root / "elsewhere");
    fs::create_directory_symlink(f.root / "elsewhere", f.sounds);
    // The sounds folder here is a link to another folder.
    SoundsWriter linked(f.base);
    const SoundsWriter::Stored refused = linked.Store("cat.mp3", "meow");
    EXPECT_EQ(refused.name, "");
    EXPECT_NE(refused.reason, "");
    linked.Tie(Side::Word, "cat", "кот", "cat.mp3");
    EXPECT_NE(linked.Finish(), std::nullopt);
    // Nothing was written into the link's target, not even the index.
    EXPECT_TRUE(fs::is_empty(f.root / "elsewhere"));

    SoundFolderFixture g;
    g.Write(g.sounds, "a file where the folder would be");
    SoundsWriter blocked(g.base);
    EXPECT_NE(blocked.Store("cat.mp3", "meow").reason, "");
    EXPECT_EQ(g.Read(g.sounds), "a file where the folder would be");
}

TEST(SoundsWriter, ANameThatIsNotSafeIsRefusedAndNothingLeavesTheFolder) {
    SoundFolderFixture f;
    SoundsWriter writer(f.base);
    for (const char* name : {"../evil.mp3", "/tmp/evil.mp3", "sub/evil.mp3", ".hidden.mp3", "evil.sh"}) {
        const SoundsWriter::Stored stored = writer.Store(name, "x");
        EXPECT_EQ(stored.name, "") << name;
        EXPECT_NE(stored.reason, "") << name;
    }
    // For refused names not even the sounds folder is created.
    EXPECT_EQ(FilesUnder(f.root), std::vector<std::string>{});
}

}  // namespace
}  // namespace qrv::sound
