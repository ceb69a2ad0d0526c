/*
 * Tests SoundPlayer::Play against a SoundSink that receives what is played, using files in a
 * temporary folder. Play gives nullopt when a file plays and a message when it does not.
 */
#include "sound/sound_player.h"

#include <gtest/gtest.h>

#include "sound_folder_fixture.h"
#include "support/sound_sink.h"

namespace qrv::sound {
namespace {

using test::SamplesOf;
using test::SoundSink;
using test::WaveFile;

TEST(SoundPlayer, PlaysEachFileAndANewOneReplacesTheOnePlaying) {
    SoundFolderFixture f;
    const SoundSink sink(f.root / "sink.raw");
    const auto cat = f.Write(f.sounds / "cat.wav", WaveFile(SamplesOf("meow")));
    const auto dog = f.Write(f.sounds / "собака.wav", WaveFile(SamplesOf("woof")));
    SoundPlayer player;
    // Playing dog after cat, and then cat again, checks that each Play replaces what is playing.
    EXPECT_EQ(player.Play(cat), std::nullopt);
    EXPECT_TRUE(sink.Receives(SamplesOf("meow")));
    EXPECT_EQ(player.Play(dog), std::nullopt);
    EXPECT_TRUE(sink.Receives(SamplesOf("woof")));
    EXPECT_EQ(player.Play(cat), std::nullopt);
    EXPECT_TRUE(sink.Receives(SamplesOf("meow")));
}

TEST(SoundPlayer, AFileItCannotPlaySaysWhyInOneLineAndTheNextOnePlays) {
    SoundFolderFixture f;
    const SoundSink sink(f.root / "sink.raw");
    const auto text = f.Write(f.sounds / "notes.mp3", "these are no sounds\nbut a note\n");
    const auto cat = f.Write(f.sounds / "cat.wav", WaveFile(SamplesOf("meow")));
    SoundPlayer player;
    // A text file named .mp3 and a missing file must each fail with a non-empty message on a
    // single line.
    for (const auto& file : {text, f.sounds / "gone.mp3"}) {
        const std::optional<std::string> failure = player.Play(file);
        ASSERT_NE(failure, std::nullopt) << file;
        EXPECT_NE(*failure, "");
        EXPECT_EQ(failure->find('\n'), std::string::npos) << *failure;
    }
    // A failure leaves the player able to play the next file.
    EXPECT_EQ(player.Play(cat), std::nullopt);
    EXPECT_TRUE(sink.Receives(SamplesOf("meow")));
}

}  // namespace
}  // namespace qrv::sound
