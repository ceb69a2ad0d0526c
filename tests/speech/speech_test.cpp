#include <gtest/gtest.h>

#include <functional>

#include "platform/text.h"
#include "sound/sounds_folder.h"
#include "sound/sounds_writer.h"
#include "support/program_stand_in.h"
#include "support/sound_sink.h"
#include "support/trainer_fixture.h"

namespace qrv::test {
namespace {

using Said = std::vector<std::string>;

// The trainer with the built speech.so in its plug-ins folder and a stand-in espeak-ng first on PATH.
struct SpeechTrainer : TrainerFixture {
    SpeechTrainer() { AddBuiltPlugin(Folder(), "speech"); }
    ~SpeechTrainer() { Stop(); }  // releases the plug-in while the stand-in is still on PATH

    void StartWithSpeech(const std::string& overrides = "", bool on = true) {
        WriteSettings(QuietSettings(overrides) + "[Plugins]\r\nspeech.so=" + (on ? "1" : "0") + "\r\n");
        Start();
    }
    // Through the remembered bases' menu, which the base button shows once a base was opened.
    void OpenAgain(const std::filesystem::path& base) {
        shell.menuAnswers.push_back(5);  // another base
        OpenThroughDialog(base);
    }
    void Reset(const std::u16string& typed = u"") {
        Main().iword.SetText(typed);
        Main().Guarded([this] { Main().resetbtnClick(); });
    }
    std::filesystem::path Pets() {
        return WriteBase("pets.qrv",
                         {{"cat", "[kæt]", "кот"}, {"собака", "[sɐˈbakə]", "dog"}, {"-ing", "[ɪŋ]", "суффикс"}});
    }
    std::filesystem::path Numbers() {
        return WriteBase("numbers.qrv", {{"one", "[wʌn]", "один"},
                                         {"two", "[tuː]", "два"},
                                         {"three", "[θriː]", "три"},
                                         {"four", "[fɔː]", "четыре"}});
    }

    ProgramStandIn espeak{Folder(), "espeak-ng"};
};

std::string English(const char* word) {
    return std::string("-v|en|-s|150|--|") + word;
}

TEST(Speech, EachWordComingOnDisplayIsSaidInTheVoiceOfItsScript) {
    SpeechTrainer f;
    const auto base = f.Pets();
    f.StartWithSpeech();
    f.OpenThroughDialog(base);
    EXPECT_EQ(f.espeak.Arguments(1), (Said{English("cat")}));
    f.Answer(u"кот");
    EXPECT_EQ(f.espeak.Arguments(2).back(), "-v|ru|-s|150|--|собака");
    f.Answer(u"dig");  // wrong, and the pass moves on all the same
    EXPECT_EQ(f.espeak.Arguments(3).back(), English("-ing"));
    f.Answer(u"суффикс");  // the end of the base: nothing more on display
    f.OpenAgain(base);
    EXPECT_EQ(f.espeak.Arguments(4), (Said{English("cat"), "-v|ru|-s|150|--|собака", English("-ing"), English("cat")}));
}

TEST(Speech, BackwardTheEntryBeforeTheOneAnsweredIsSaidAndAResetStartsAgainAtTheLast) {
    SpeechTrainer f;
    const auto base = f.Numbers();
    f.StartWithSpeech("Training from the end=1\r\n");
    // Each step, then the calls it makes written down before the next step could stop them.
    const auto step = [&f](const std::function<void()>& action, size_t calls) {
        action();
        f.espeak.Calls(calls);
    };
    const auto answer = [&f](const char16_t* text) { return [&f, text] { f.Answer(text); }; };
    step([&] { f.OpenThroughDialog(base); }, 1);
    step(answer(u"четыре"), 2);
    step(answer(u"три"), 3);
    step(answer(u"два"), 4);
    step([&] { f.Reset(u"typed"); }, 5);  // the base is not read again
    step(answer(u"четыре"), 6);
    step([&] { f.Reset(); }, 7);  // the base is read again, and its last word is said once
    step(answer(u"четыре"), 8);
    step(answer(u"три"), 9);
    step(answer(u"два"), 10);
    step(answer(u"один"), 10);  // the end of the pass
    f.OpenAgain(base);
    EXPECT_EQ(f.espeak.Arguments(11), (Said{English("four"), English("three"), English("two"), English("one"),
                                            English("four"), English("three"), English("four"), English("three"),
                                            English("two"), English("one"), English("four")}));
}

TEST(Speech, VoicesAndSpeedAreTheOnesChosenInItsOptions) {
    SpeechTrainer f;
    f.WriteFile("Plugins/speech.ini", "[Speech]\r\nLatin voice=de\r\nCyrillic voice=uk\r\nSpeed=120\r\n");
    const auto base = f.WriteBase("haus.qrv", {{"Haus", "[haʊs]", "дім"}, {"дім", "[dʲim]", "Haus"}});
    f.StartWithSpeech();
    f.OpenThroughDialog(base);
    f.espeak.Calls(1);
    f.Answer(u"дім");
    EXPECT_EQ(f.espeak.Arguments(2), (Said{"-v|de|-s|120|--|Haus", "-v|uk|-s|120|--|дім"}));
}

TEST(Speech, ANewWordStopsTheOneStillSaidAndNoProcessOutlivesItsWord) {
    SpeechTrainer f;
    const auto base = f.Pets();
    f.espeak.SleepAfterCall(30);
    f.StartWithSpeech();
    f.OpenThroughDialog(base);
    const pid_t cat = f.espeak.Calls(1).at(0).pid;
    EXPECT_TRUE(ProgramStandIn::Running(cat));
    f.Answer(u"кот");
    const pid_t dog = f.espeak.Calls(2).at(1).pid;
    EXPECT_TRUE(ProgramStandIn::Reaped(cat));
    EXPECT_TRUE(ProgramStandIn::Running(dog));
    f.Main().fintrainClick();  // the display empties
    EXPECT_TRUE(ProgramStandIn::Reaped(dog));

    f.espeak.SleepAfterCall(0);  // a word said to its end is reaped without anything else happening
    f.OpenAgain(base);
    EXPECT_TRUE(ProgramStandIn::Reaped(f.espeak.Calls(3).at(2).pid));

    f.espeak.SleepAfterCall(30);  // released with the program, it stops what it says
    f.OpenAgain(base);
    const pid_t last = f.espeak.Calls(4).at(3).pid;
    f.Stop();
    EXPECT_TRUE(ProgramStandIn::Reaped(last));
}

TEST(Speech, ClosingTheWindowStopsTheWordAtOnce) {
    SpeechTrainer f;
    const auto base = f.Pets();
    f.espeak.SleepAfterCall(30);
    f.StartWithSpeech();
    f.OpenThroughDialog(base);
    const pid_t cat = f.espeak.Calls(1).at(0).pid;
    f.Main().FormClose();  // PM_PLUGIN_STOP, and the program ends at once
    EXPECT_TRUE(ProgramStandIn::Reaped(cat));
}

// Recordings of a base's words as an import keeps them: each a WAV file of audio distinct to its text.
void Record(const std::filesystem::path& base,
            const std::vector<std::tuple<sound::Side, std::string, std::string, std::string>>& sounds) {
    sound::SoundsWriter writer(base);
    for (const auto& [side, word, translation, said] : sounds)
        writer.Tie(side, word, translation, writer.Store(said + ".wav", WaveFile(SamplesOf(said))).name);
    ASSERT_EQ(writer.Finish(), std::nullopt);
}

TEST(Speech, AnEntrysOwnRecordingIsPlayedInPlaceOfEspeakNgAlsoInItsCompanionBases) {
    SpeechTrainer f;
    const SoundSink sink(f.Folder() / "sink.raw");
    const auto base = f.Pets();
    Record(base, {{sound::Side::Word, "cat", "кот", "cat"},
                  {sound::Side::Word, "-ing", "суффикс", "ing"},
                  {sound::Side::Translation, "собака", "dog", "dog"}});  // the translation's is not the word's
    f.StartWithSpeech();
    f.OpenThroughDialog(base);
    EXPECT_TRUE(sink.Receives(SamplesOf("cat")));
    f.Answer(u"кот");
    EXPECT_EQ(f.espeak.Arguments(1), (Said{"-v|ru|-s|150|--|собака"}));
    f.Answer(u"dog");
    EXPECT_TRUE(sink.Receives(SamplesOf("ing")));

    // A mistakes base holds entries of the base it came from, whose recordings it plays.
    const auto mistakes = f.WriteBase("pets - mistakes.qrv", {{"cat", "[kæt]", "кот"}, {"-ing", "[ɪŋ]", "суффикс"}});
    f.OpenAgain(mistakes);
    EXPECT_TRUE(sink.Receives(SamplesOf("cat")));
    f.Answer(u"кот");
    EXPECT_TRUE(sink.Receives(SamplesOf("ing")));

    // A recording that is gone, or was never a sound, leaves the word to espeak-ng, and says why once.
    std::filesystem::remove(sound::SoundsFolder(base) / "cat.wav");
    std::filesystem::resize_file(sound::SoundsFolder(base) / "ing.wav", 10);
    f.OpenAgain(base);
    f.espeak.Calls(2);  // each call written down before the next word could stop it
    f.Answer(u"кот");
    f.espeak.Calls(3);
    f.Answer(u"dog");
    EXPECT_EQ(f.espeak.Arguments(4),
              (Said{"-v|ru|-s|150|--|собака", English("cat"), "-v|ru|-s|150|--|собака", English("-ing")}));
    EXPECT_EQ(f.Main().servbar.text.rfind(u"Pronunciation: a recording cannot be played: ", 0), 0u)
        << ToStore(f.Main().servbar.text);
}

TEST(Speech, WithoutEspeakNgItSaysSoOnceARunForAMomentAndStaysQuietUntilItIsThere) {
    const struct {
        const char* language;
        std::u16string notice;
    } cases[] = {
        {"English", u"Pronunciation: install espeak-ng to hear the words."},
        {"Russian", u"Произношение: установите espeak-ng, чтобы слышать слова."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SpeechTrainer f;
        AddBuiltPack(f.Folder(), c.language);
        const auto base = f.Pets();
        f.espeak.HideFromPath();
        f.StartWithSpeech(std::string("Language=") + c.language + "\r\n");
        Tf_main& main = f.Main();
        f.OpenThroughDialog(base);
        EXPECT_EQ(main.servbar.text, c.notice);
        f.clock.Advance(8000);  // the plug-ins' few seconds, never a lasting notice
        EXPECT_NE(main.servbar.text, c.notice);
        f.Answer(u"кот");
        EXPECT_NE(main.servbar.text, c.notice);  // the program's own notice, not the same news again

        main.pluglist.itemIndex = 0;  // switched off and on again in the same run: still not repeated
        main.pluglistClick();
        main.plug_offClick();
        main.plug_onClick();
        f.OpenAgain(base);
        EXPECT_NE(main.servbar.text, c.notice);
        EXPECT_TRUE(f.shell.boxes.empty());

        f.espeak.PutOnPath();
        f.Answer(u"кот");
        EXPECT_EQ(f.espeak.Arguments(1), (Said{"-v|ru|-s|150|--|собака"}));
        EXPECT_NE(main.servbar.text, c.notice);
    }
}

TEST(Speech, SwitchedOffItSaysNothingAndSwitchedOnInAPassItFollowsFromTheNextWord) {
    SpeechTrainer f;
    const auto base = f.Pets();
    f.StartWithSpeech("", false);
    f.OpenThroughDialog(base);
    Tf_main& main = f.Main();
    main.pluglist.itemIndex = 0;
    main.pluglistClick();
    main.plug_onClick();
    f.Answer(u"кот");
    EXPECT_EQ(f.espeak.Arguments(1), (Said{"-v|ru|-s|150|--|собака"}));
}

}  // namespace
}  // namespace qrv::test
