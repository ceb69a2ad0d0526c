/*
 * Tests the speech plug-in's self-contained parts, each fed hand-built input: choosing an
 * espeak-ng voice by a word's script, checking voice names, and working out which entry shows
 * after an answer. They also cover DisplayFollower tracking the entry on display from TTrInfo
 * reports and host messages, building espeak-ng's argument list, searching a PATH string, and
 * storing the options file. The DisplayFollower fixture hands the follower a reader lambda that
 * counts its calls and serves one base text, so tests can check when the base is read.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "kit/bstr.h"
#include "speech/display_follower.h"
#include "speech/program_search.h"
#include "speech/speaker.h"
#include "speech/speech_options.h"
#include "speech/voice_choice.h"
#include "support/program_folder.h"
#include "u_plug_msg.h"

namespace qrv::speech {
namespace {

TEST(SpeechVoice, EachWordGetsTheVoiceOfTheScriptMostOfItsLettersAreIn) {
    // Voices is filled in Latin then Cyrillic order, so Latin-script words expect "de" and
    // Cyrillic ones "uk"; every other script expects a voice of its own that the choice does not
    // touch.
    const Voices chosen{"de", "uk"};
    // The majority decides: "iPhone-ы" has six Latin letters to one Cyrillic, so "de". Words with
    // no letters (digits, punctuation, the empty string, an emoji) also expect the Latin voice,
    // and "家に帰る", with as many Han as kana characters, expects "ja".
    const struct {
        std::u16string_view word;
        const char* voice;
    } cases[] = {
        {u"Haus", "de"},     {u"Straße", "de"},     {u"déjà vu", "de"}, {u"дом", "uk"},
        {u"пёc", "uk"},  // a Latin c among Cyrillic letters
        {u"iPhone-ы", "de"}, {u"Ёлка", "uk"},       {u"οἶκος", "el"},   {u"բարեւ", "hy"},
        {u"სახლი", "ka"},    {u"בית", "he"},        {u"بيت", "ar"},     {u"घर", "hi"},
        {u"বাড়ি", "bn"},     {u"บ้าน", "th"},        {u"집", "ko"},      {u"家", "cmn"},
        {u"家に帰る", "ja"}, {u"カメラ", "ja"},     {u"1990", "de"},    {u"?!", "de"},
        {u"", "de"},         {u"\U0001F600", "de"},
    };
    // Streaming the expected voice names the failing row, since the words themselves may not print
    // readably.
    for (const auto& c : cases) EXPECT_EQ(VoiceFor(c.word, chosen), c.voice) << std::string(c.voice);
    // With no choice made, the voices are "en" and "ru", the same first choices LoadSpeechOptions
    // gives below.
    EXPECT_EQ(VoiceFor(u"house", Voices{}), "en");
    EXPECT_EQ(VoiceFor(u"дом", Voices{}), "ru");
}

TEST(SpeechVoice, OnlyWhatEspeakNgCouldTakeIsAVoiceName) {
    // Accepted names mix letters, digits and the signs '-', '+', '_' and '/'.
    for (const char* name : {"en", "en-us", "en-gb-x-rp", "en+f3", "mb-de1", "mb/mb-en1", "pt_BR"})
        EXPECT_TRUE(IsVoiceName(name)) << name;
    // Refused: the empty name, names starting with '-' that espeak-ng would read as an option,
    // spaces and shell signs, non-ASCII letters, a climb out through "..", and a 40-character
    // name.
    for (const char* name :
         {"", "-v", "--", "en us", "ru;rm", "$(x)", "ру", "../x", "a234567890123456789012345678901234567890"})
        EXPECT_FALSE(IsVoiceName(name)) << name;
    // 39 characters is accepted, so the length limit lies between this name and the 40-character
    // one above.
    EXPECT_TRUE(IsVoiceName(std::string(39, 'a')));
}

// Forward passes report the entry at the position; backward ones the entry answered, but the last entry
// when the position has reached the entry count.
TEST(SpeechDisplay, TheEntryShownAfterAnAnswerFollowsTheWayThePassRuns) {
    using D = Direction;
    const struct {
        // known is the direction the follower believed before the report. The rows that switch are
        // those whose entry fits only the other direction: 7 = 9 − 4 + 2 for a backward pass at
        // position 4 of 9, and 2 = 2 for a forward one.
        D known;
        AnswerReport report;  // position, entry, entry count
        D direction;
        // In every row the shown entry follows from the position once the direction is settled:
        // position + 1 going forward (3 of 3 gives 4, past the end), and count − position + 1
        // going backward (5 of 4 gives 0).
        int32_t shown;
    } cases[] = {
        {D::Forward, {1, 1, 3}, D::Forward, 2},
        {D::Forward, {3, 3, 3}, D::Forward, 4},  // the last: nothing past the base
        {D::Forward, {1, 1, 1}, D::Forward, 2},
        // A backward pass of 4: entry 4 answered, then 3 (reported at position 3), then 2 (reported as 4).
        {D::Backward, {2, 4, 4}, D::Backward, 3},
        {D::Backward, {3, 3, 4}, D::Backward, 2},
        {D::Backward, {4, 4, 4}, D::Backward, 1},
        {D::Backward, {5, 1, 4}, D::Backward, 0},
        // A backward pass of 5.
        {D::Backward, {2, 5, 5}, D::Backward, 4},
        {D::Backward, {3, 4, 5}, D::Backward, 3},
        {D::Backward, {4, 3, 5}, D::Backward, 2},
        {D::Backward, {5, 5, 5}, D::Backward, 1},
        {D::Backward, {6, 1, 5}, D::Backward, 0},
        {D::Backward, {2, 1, 1}, D::Backward, 0},
        // "Training from the end" ticked or cleared in the middle of a pass: the report tells.
        {D::Forward, {4, 7, 9}, D::Backward, 6},
        {D::Backward, {2, 2, 9}, D::Forward, 3},
        {D::Backward, {7, 7, 9}, D::Forward, 8},
    };
    for (const auto& c : cases) {
        const Shown shown = EntryShownAfter(c.known, c.report);
        // Position and entry are streamed so a failure names its row.
        EXPECT_EQ(shown.direction, c.direction) << c.report.position << " " << c.report.entryIndex;
        EXPECT_EQ(shown.entryIndex, c.shown) << c.report.position << " " << c.report.entryIndex;
    }
}

// An entry state with strings the test owns.
struct EntryState {
    kit::OwnedBstr path{u"/bases/pets.qrv"}, word, translation;
    // info holds raw pointers into the OwnedBstr members, so an EntryState must outlive every use
    // of its info.
    TTrInfo info{};
    EntryState(std::u16string_view w, std::u16string_view t, int32_t position, int32_t entry, int32_t count,
               int32_t answered)
        : word(w), translation(t) {
        info.BasePath = path.Get();
        info.Word = word.Get();
        info.Translation = translation.Get();
        info.Active = 1;
        info.Position = position;
        info.EntryIndex = entry;
        info.EntryCount = count;
        info.CorrectWords = answered;
        // The letter count just moves with the word count, so both grow together from one answer
        // to the next.
        info.CorrectLetters = answered * 3;
    }
};

class SpeechDisplayFollower : public ::testing::Test {
protected:
    using Entry = DisplayFollower::Entry;
    // Three entries of three CRLF-ended lines each; the tests expect TrainedEntries to give them
    // back as cat/кот, dog/пёс and fox/лиса.
    std::string base = "cat\r\n[kæt]\r\nкот\r\ndog\r\n[dɒɡ]\r\nпёс\r\nfox\r\n[fɒks]\r\nлиса\r\n";
    int reads = 0;
    // reads counts every time the follower asks for the base, which lets tests show the base is
    // read once per pass.
    DisplayFollower follower{[this](const std::u16string& path) -> std::optional<std::vector<kit::BaseEntry>> {
        ++reads;
        // Any other path reads as unreadable, which the unreadable-base test relies on.
        if (path != u"/bases/pets.qrv") return std::nullopt;
        // base is parsed at call time, so a test that changes it after opening affects only the
        // next read.
        return kit::TrainedEntries(base);
    }};

    std::optional<Entry> Open(std::u16string_view word, std::u16string_view translation, int32_t entry) {
        // The temporary EntryState lives to the end of the full expression, so its strings are
        // valid during OnTrInfo. It reports position 1 of 3 with nothing answered; nullopt means
        // the display did not change and Entry{} that it emptied.
        return follower.OnTrInfo(EntryState(word, translation, 1, entry, 3, 0).info);
    }
    std::optional<Entry> Answer(std::u16string_view word, std::u16string_view translation, int32_t position,
                                int32_t entry, int32_t answered) {
        // The report sent after an answer must change nothing on its own; the new entry comes only
        // with PM_ANSWER_CHECKED.
        EXPECT_EQ(follower.OnTrInfo(EntryState(word, translation, position, entry, 3, answered).info), std::nullopt);
        return follower.OnMessage(PM_ANSWER_CHECKED);
    }
};

TEST_F(SpeechDisplayFollower, AForwardPassShowsEachNextWordThenNothing) {
    EXPECT_EQ(Open(u"cat", u"кот", 1), (Entry{u"cat", u"кот"}));
    EXPECT_EQ(Answer(u"cat", u"кот", 1, 1, 1), (Entry{u"dog", u"пёс"}));
    EXPECT_EQ(Answer(u"dog", u"пёс", 2, 2, 2), (Entry{u"fox", u"лиса"}));
    // Position 3 of 3 forward gives entry 4, past the end, so the display empties.
    EXPECT_EQ(Answer(u"fox", u"лиса", 3, 3, 3), Entry{});
    EXPECT_EQ(follower.OnMessage(PM_BASE_DONE), std::nullopt);  // already nothing on display
    // The whole pass is served from the single read at opening.
    EXPECT_EQ(reads, 1);
}

TEST_F(SpeechDisplayFollower, ABackwardPassIsKnownByItsFirstEntryAndRestartsAtTheLast) {
    // Opening at entry 3 of 3 marks the pass as backward.
    EXPECT_EQ(Open(u"fox", u"лиса", 3), (Entry{u"fox", u"лиса"}));
    // Backward at position 2 of 3: 3 − 2 + 1 = 1... the fixture answers entry 3 and shows entry 2,
    // dog.
    EXPECT_EQ(Answer(u"fox", u"лиса", 2, 3, 1), (Entry{u"dog", u"пёс"}));
    EXPECT_EQ(follower.OnMessage(PM_TRAINING_RESET), (Entry{u"fox", u"лиса"}));
    // The restart read the base again and reports the word already said: it is not started twice.
    EXPECT_EQ(Open(u"fox", u"лиса", 3), std::nullopt);
    EXPECT_EQ(Answer(u"fox", u"лиса", 2, 3, 1), (Entry{u"dog", u"пёс"}));
    EXPECT_EQ(Answer(u"fox", u"лиса", 3, 3, 2), (Entry{u"cat", u"кот"}));  // position 3 = count: the last named
    // Position 4 of 3 backward gives 3 − 4 + 1 = 0, so nothing is left to show.
    EXPECT_EQ(Answer(u"cat", u"кот", 4, 1, 3), Entry{});
}

TEST_F(SpeechDisplayFollower, TheSameBaseOpenedAgainIsSaidAgainAndFinishingEmptiesTheDisplay) {
    EXPECT_EQ(Open(u"cat", u"кот", 1), (Entry{u"cat", u"кот"}));
    // The opening message alone names nothing, but it lets the next report say cat again instead
    // of being dropped as a repeat.
    EXPECT_EQ(follower.OnMessage(PM_BASE_OPENED), std::nullopt);
    EXPECT_EQ(Open(u"cat", u"кот", 1), (Entry{u"cat", u"кот"}));
    EXPECT_EQ(follower.OnMessage(PM_TRAINING_STOPPED), Entry{});
    EXPECT_EQ(follower.Current(), Entry{});
}

TEST_F(SpeechDisplayFollower, ACopyThatDisagreesWithTheTrainerNamesNoWordUntilTheNextPass) {
    EXPECT_EQ(Open(u"cat", u"кот", 1), (Entry{u"cat", u"кот"}));
    base = "cow\r\n\r\nкорова\r\n";  // saved under the trainer
    // The copy read at opening still serves this answer, so dog follows.
    EXPECT_EQ(Answer(u"cat", u"кот", 1, 1, 1), (Entry{u"dog", u"пёс"}));
    EXPECT_EQ(Answer(u"DOG", u"пёс", 2, 2, 2), Entry{});  // the trainer's lists say otherwise
    // After the mismatch a reset names no word either; the next opening, which agrees with the new
    // base, is said.
    EXPECT_EQ(follower.OnMessage(PM_TRAINING_RESET), Entry{});
    EXPECT_EQ(Open(u"cow", u"корова", 1), (Entry{u"cow", u"корова"}));
}

TEST_F(SpeechDisplayFollower, SwitchedOnInTheMiddleOfAPassItReadsTheBaseAtTheFirstAnswerItHears) {
    // No opening was seen, so this first answer triggers the one read and position 2 forward gives
    // fox.
    EXPECT_EQ(Answer(u"dog", u"пёс", 2, 2, 1), (Entry{u"fox", u"лиса"}));
    EXPECT_EQ(Answer(u"fox", u"лиса", 3, 3, 2), Entry{});
    EXPECT_EQ(reads, 1);
}

TEST_F(SpeechDisplayFollower, ABaseThatCannotBeReadStillHasItsFirstWordSaid) {
    kit::OwnedBstr gone(u"/gone.qrv");
    EntryState opened(u"cat", u"кот", 1, 1, 3, 0), answered(u"cat", u"кот", 1, 1, 3, 1);
    // Both reports point at a path the reader refuses.
    opened.info.BasePath = answered.info.BasePath = gone.Get();
    // The first word comes from the report itself, so it is said without the base.
    EXPECT_EQ(follower.OnTrInfo(opened.info), (Entry{u"cat", u"кот"}));
    EXPECT_EQ(follower.OnTrInfo(answered.info), std::nullopt);
    // Without the base the next word cannot be named, so the display empties instead.
    EXPECT_EQ(follower.OnMessage(PM_ANSWER_CHECKED), Entry{});
    // The failed read is not tried again for the answer.
    EXPECT_EQ(reads, 1);
}

TEST(SpeechArguments, TheTextFollowsTheEndOfOptionsAndIsCutAtWholeCharacters) {
    // "--" ends espeak-ng's options, so a word such as "-ing" is spoken rather than taken as an
    // option.
    EXPECT_EQ(SpeechArguments("espeak-ng", "en", 150, u"-ing"),
              (std::vector<std::string>{"espeak-ng", "-v", "en", "-s", "150", "--", "-ing"}));
    EXPECT_EQ(SpeechArguments("espeak-ng", "ru", 80, u"дом").back(), "дом");
    // The emoji is two UTF-16 units and four UTF-8 bytes; it would cross the length limit, so it
    // is dropped whole instead of being split, leaving the 999 a's.
    const std::u16string longWord = std::u16string(999, u'a') + u"\U0001F600" + u"b";
    EXPECT_EQ(SpeechArguments("espeak-ng", "en", 150, longWord).back(), std::string(999, 'a'));
    const std::u16string longer = std::u16string(1000, u'a') + u"b";
    // 1000 a's fill the limit exactly, so only the trailing b is cut.
    EXPECT_EQ(SpeechArguments("espeak-ng", "en", 150, longer).back(), std::string(1000, 'a'));
}

TEST(SpeechProgramSearch, OnlyRunnableFilesInAbsoluteFoldersAreFound) {
    test::ProgramFolder folder;
    const auto place = [&](const std::string& relative, mode_t mode) {
        const auto file = folder.WriteFile(relative, "#!/bin/sh\n");
        // Setting the mode after writing decides whether each copy is runnable.
        chmod(file.c_str(), mode);
        return file;
    };
    // Mode 0644 has no execute bit, so this copy is passed over.
    place("plain/espeak-ng", 0644);
    place("second/espeak-ng", 0755);
    place("third/espeak-ng", 0755);
    // A folder named like the program is not a runnable file and is passed over too.
    std::filesystem::create_directories(folder.path / "folder" / "espeak-ng");
    const std::string p = folder.path.string();
    // Empty, "." and "relative" entries are not absolute, and the missing folder has nothing, so
    // the search goes on to "second", the first runnable file; "third" is never reached.
    const std::string path =
        ":.:relative:" + p + "/missing:" + p + "/plain:" + p + "/folder:" + p + "/second:" + p + "/third";
    EXPECT_EQ(FindProgram("espeak-ng", path), folder.path / "second" / "espeak-ng");
    EXPECT_EQ(FindProgram("espeak-ng", ":.:" + p + "/plain"), std::nullopt);
    EXPECT_EQ(FindProgram("espeak-ng", ""), std::nullopt);
    // A name containing a slash is not looked up in the folders.
    EXPECT_EQ(FindProgram("second/espeak-ng", p), std::nullopt);
}

TEST(SpeechOptionsFile, ChoicesAreStoredWholeAndWhatCannotBeUsedReadsAsTheFirstChoice) {
    test::ProgramFolder folder;
    const auto file = folder.path / "speech.ini";
    // The file does not exist yet, so every value is its first choice.
    const SpeechOptions first = LoadSpeechOptions(file);
    EXPECT_EQ(first.voices.latin, "en");
    EXPECT_EQ(first.voices.cyrillic, "ru");
    EXPECT_EQ(first.speed, 150);

    SpeechOptions chosen;
    chosen.voices = {"de", "uk"};
    chosen.speed = 120;
    ASSERT_EQ(SaveSpeechOptions(file, chosen), std::nullopt);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // All three values are written in a fixed order with CRLF line ends, even those left at their
    // first choice.
    EXPECT_EQ(bytes.str(), "[Speech]\r\nLatin voice=de\r\nCyrillic voice=uk\r\nSpeed=120\r\n");
    const SpeechOptions read = LoadSpeechOptions(file);
    EXPECT_EQ(read.voices.latin, "de");
    EXPECT_EQ(read.voices.cyrillic, "uk");
    EXPECT_EQ(read.speed, 120);

    // "-x" and "ru ru" fail IsVoiceName and 1000 is refused as a speed, so each reads back as its
    // own first choice.
    folder.WriteFile("speech.ini", "[Speech]\r\nLatin voice=-x\r\nCyrillic voice=ru ru\r\nSpeed=1000\r\n");
    const SpeechOptions unusable = LoadSpeechOptions(file);
    EXPECT_EQ(unusable.voices.latin, "en");
    EXPECT_EQ(unusable.voices.cyrillic, "ru");
    EXPECT_EQ(unusable.speed, 150);

    // A missing folder makes the save fail and return a reason instead of nullopt.
    EXPECT_NE(SaveSpeechOptions(folder.path / "no such folder" / "speech.ini", chosen), std::nullopt);
}

}  // namespace
}  // namespace qrv::speech
