/*
 * Tests the sound index: how ties between one side of an entry and a file are written, parsed
 * back, replaced and looked up, how damaged lines survive a round trip, and which files TiedSound
 * is willing to play. LoadSoundIndex tells an absent index, which gives an empty index, from one
 * that cannot be read, which gives nullopt. ReadSoundIndex gives an empty index in both cases.
 */
#include "sound/sound_index.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "sound/sound_limits.h"
#include "sound_folder_fixture.h"

namespace qrv::sound {
namespace {

namespace fs = std::filesystem;

TEST(SoundIndex, TiesReadBackWithTabsAndBackslashesInTheirTexts) {
    SoundIndex index;
    // Tabs and backslashes in the texts are escaped in the bytes and restored on parsing, and
    // empty texts are allowed.
    index.Tie({Side::Word, "chat\tnoir", "кот\\кошка", "chat noir.mp3"});
    index.Tie({Side::Translation, "chat\tnoir", "кот\\кошка", "кот.ogg"});
    index.Tie({Side::Word, "", "", "empty.wav"});
    const SoundIndex read = ParseSoundIndex(SoundIndexBytes(index));
    EXPECT_EQ(read.ties, index.ties);
    EXPECT_TRUE(read.otherLines.empty());
    ASSERT_NE(read.Find(Side::Translation, "chat\tnoir", "кот\\кошка"), nullptr);
    EXPECT_EQ(read.Find(Side::Translation, "chat\tnoir", "кот\\кошка")->file, "кот.ogg");
    // Find matches texts exactly, so a blank in place of the tab finds nothing.
    EXPECT_EQ(read.Find(Side::Translation, "chat noir", "кот\\кошка"), nullptr);
}

TEST(SoundIndex, TyingAgainReplacesTheFileOfThatSideOnly) {
    SoundIndex index;
    index.Tie({Side::Word, "cat", "кот", "cat.mp3"});
    index.Tie({Side::Translation, "cat", "кот", "кот.mp3"});
    // A tie with the same side, word and translation replaces the file in place and leaves the
    // translation's tie as it was.
    index.Tie({Side::Word, "cat", "кот", "cat 2.mp3"});
    EXPECT_EQ(index.ties, (std::vector<SoundTie>{{Side::Word, "cat", "кот", "cat 2.mp3"},
                                                 {Side::Translation, "cat", "кот", "кот.mp3"}}));
}

TEST(SoundIndex, ADamagedLineIsSkippedAndKeptSoThatWritingBackLosesNothing) {
    const std::string bytes =
        "# side\tword\ttranslation\tfile\n"
        "word\tcat\tкот\tcat.mp3\r\n"
        "# my own note\r\n"  // kept with its line end
        "word\tcat\r\r\n"
        "word\tdog\tсобака\n"                  // a field short
        "word\tdog\tсобака\tdog.mp3\textra\n"  // a field too many
        "voice\tdog\tсобака\tdog.mp3\n"        // no such side
        "word\tbad\\q\tплохо\tbad.mp3\n"       // no such escape
        "word\tup\tвверх\t../../up.mp3\n"      // a file outside the folder
        "translation\tpig\tсвинья\tsub/pig.mp3\n"
        "\n"
        "translation\tcow\tкорова\tкорова.mp3";  // the last line without its end
    // Only two lines become ties: the cat line, whose CRLF end is dropped, and the last line,
    // which has no line end.
    const SoundIndex index = ParseSoundIndex(bytes);
    EXPECT_EQ(index.ties, (std::vector<SoundTie>{{Side::Word, "cat", "кот", "cat.mp3"},
                                                 {Side::Translation, "cow", "корова", "корова.mp3"}}));
    // Eight lines are kept: the note, the cut cat line and the six broken lines after it; the
    // header and the blank line are not among them.
    EXPECT_EQ(index.otherLines.size(), 8u);
    // Only the LF is taken from a line end, so the CR stays in the kept text.
    EXPECT_EQ(index.otherLines[0], "# my own note\r");
    EXPECT_EQ(index.otherLines[1], "word\tcat\r\r");
    const SoundIndex again = ParseSoundIndex(SoundIndexBytes(index));
    EXPECT_EQ(again.ties, index.ties);
    EXPECT_EQ(again.otherLines, index.otherLines);
}

TEST(SoundIndex, ASoundIsPlayedOnlyFromARegularFileOfARealFolder) {
    SoundFolderFixture f;
    f.Write(f.sounds / "cat.mp3", "meow");
    f.Write(f.root / "secret.mp3", "outside");
    fs::create_symlink(f.root / "secret.mp3", f.sounds / "link.mp3");
    fs::create_directory(f.sounds / "folder.mp3");
    f.Write(f.sounds / "huge.mp3", "");
    // One byte over kLargestSound, made with resize_file so the file takes no disk space.
    fs::resize_file(f.sounds / "huge.mp3", kLargestSound + 1);  // sparse: no disk taken
    f.Write(f.sounds / "sounds.tsv",
            "word\tcat\tкот\tcat.mp3\nword\tlink\tl\tlink.mp3\nword\tfolder\tf\tfolder.mp3\n"
            "word\thuge\th\thuge.mp3\nword\tgone\tg\tgone.mp3\n");

    const SoundIndex index = ReadSoundIndex(f.sounds);
    EXPECT_EQ(TiedSound(f.sounds, index, Side::Word, "cat", "кот"), f.sounds / "cat.mp3");
    EXPECT_EQ(TiedSound(f.sounds, index, Side::Translation, "cat", "кот"), std::nullopt);
    // Each word is tied to a link, a folder, a too-large file or a missing file; the translation
    // is the word's first letter, as the index lines give.
    for (const char* word : {"link", "folder", "huge", "gone"})
        EXPECT_EQ(TiedSound(f.sounds, index, Side::Word, word, std::string(1, word[0])), std::nullopt) << word;

    // A sounds folder that is a link to another folder is no sounds folder.
    const fs::path linked = f.root / "Linked - sounds";
    fs::create_directory_symlink(f.sounds, linked);
    EXPECT_TRUE(ReadSoundIndex(linked).ties.empty());
    EXPECT_EQ(TiedSound(linked, index, Side::Word, "cat", "кот"), std::nullopt);
}

TEST(SoundIndex, AnIndexThatCannotBeReadIsEmptyForPlayingAndNeverReplacedByAnUpdate) {
    SoundFolderFixture f;
    EXPECT_EQ(LoadSoundIndex(f.sounds), SoundIndex{}) << "no folder yet: an empty index to add to";
    fs::create_directory(f.sounds);
    EXPECT_EQ(LoadSoundIndex(f.sounds), SoundIndex{});

    f.Write(f.root / "elsewhere.tsv", "word\tcat\tкот\tcat.mp3\n");
    fs::create_symlink(f.root / "elsewhere.tsv", f.sounds / "sounds.tsv");
    // An index that is a link is unreadable rather than absent, yet for playing it still counts as
    // empty.
    EXPECT_EQ(LoadSoundIndex(f.sounds), std::nullopt);
    EXPECT_TRUE(ReadSoundIndex(f.sounds).ties.empty());

    fs::remove(f.sounds / "sounds.tsv");
    fs::create_directory(f.sounds / "sounds.tsv");
    EXPECT_EQ(LoadSoundIndex(f.sounds), std::nullopt);

    fs::remove(f.sounds / "sounds.tsv");
    f.Write(f.sounds / "sounds.tsv", "word\tcat\tкот\tcat.mp3\n");
    fs::permissions(f.sounds / "sounds.tsv", fs::perms::none);
    // The check runs only for a user other than root, since root can read a file that has no
    // permissions.
    if (::geteuid() != 0) {  // root reads it all the same
        EXPECT_EQ(LoadSoundIndex(f.sounds), std::nullopt);
    }
}

}  // namespace
}  // namespace qrv::sound
