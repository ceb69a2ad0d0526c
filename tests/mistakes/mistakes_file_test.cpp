/*
 * Checks the mistakes drill's helpers without running the trainer. MistakesFileFor derives where a
 * base's mistakes are kept, and DrillEntries rebuilds each recorded mistake as a base entry from a
 * TrainedBase. KeepMistakes writes or removes that file using a CompanionFiles store and reports a
 * Kept result. CutToFit, NoticeOf and AccountOf turn a Kept result into the service-bar notice and
 * the longer account text.
 */
#include "mistakes/mistakes_file.h"

#include <gtest/gtest.h>

#include "mistakes/bar_notice.h"
#include "support/program_folder.h"
#include "u_plug_info.h"

namespace qrv::mistakes {
namespace {

namespace fs = std::filesystem;

// A ".qrv" extension of any case is replaced by " - mistakes.qrv", while other extensions are kept
// and the suffix goes after them. A name already ending in " - mistakes", in any case and with or
// without ".qrv", maps to itself. "-mistakes" without the spaces does not count, and a " - due"
// ending is replaced.
TEST(MistakesFile, LiesBesideTheBaseADueBaseCameFromAndAMistakesBaseKeepsItsOwn) {
    const struct {
        const char* base;
        const char* file;
    } cases[] = {
        {"/b/English - Food.qrv", "/b/English - Food - mistakes.qrv"},
        {"/b/Food.QRV", "/b/Food - mistakes.qrv"},
        {"/b/words.txt", "/b/words.txt - mistakes.qrv"},
        {"/b/.qrv", "/b/ - mistakes.qrv"},
        {"/b/English - Food - mistakes.qrv", "/b/English - Food - mistakes.qrv"},
        {"/b/Food - Mistakes.QRV", "/b/Food - Mistakes.QRV"},
        {"/b/Food - mistakes", "/b/Food - mistakes"},
        {"/b/Food-mistakes.qrv", "/b/Food-mistakes - mistakes.qrv"},
        {"/b/Food - due.qrv", "/b/Food - mistakes.qrv"},
    };
    for (const auto& c : cases) EXPECT_EQ(MistakesFileFor(c.base), fs::path(c.file)) << c.base;
}

// The base may have been edited while it was trained.
TEST(MistakesFile, EachEntryComesFromTheBaseByNumberElseByItsTextsElseAsTheTrainerNamedIt) {
    test::ProgramFolder folder;
    const fs::path base =
        folder.WriteBase("pets.qrv", "cat\n[kæt]\nкот\ndog\n[dɒɡ]\nпёс\nfox\n[fɒks]\nлиса\n\n\n\nemu\n[iːmjuː]\nэму\n");
    const kit::TrainedBase read(base);
    const std::vector<Mistake> mistakes = {
        {2, u"dog", u"пёс"},     // where it was
        {1, u"fox", u"лиса"},    // moved to 3
        {3, u"owl", u"сова"},    // gone
        {4, u"emu", u"эму"},     // after the empty entry that ends the base: not read by the trainer
        {5, u"dog", u"собака"},  // another translation: another entry
    };
    const std::vector<kit::BaseEntry> expected = {
        {u"dog", u"[dɒɡ]", u"пёс"}, {u"fox", u"[fɒks]", u"лиса"}, {u"owl", u"", u"сова"},
        {u"emu", u"", u"эму"},      {u"dog", u"", u"собака"},
    };
    // dog matches by number and keeps its transcription. fox is not entry 1 but is found by its
    // texts at 3. owl and the unread emu are found nowhere, so they get an empty transcription.
    // dog/собака has no entry 5 and no matching pair, so it stands alone.
    EXPECT_EQ(DrillEntries(read, mistakes), expected);
    // With no base to read, every mistake becomes an entry with only the texts it was recorded
    // with.
    EXPECT_EQ(DrillEntries(kit::TrainedBase(folder.path / "Bases" / "missing.qrv"), {mistakes[0]}),
              (std::vector<kit::BaseEntry>{{u"dog", u"", u"пёс"}}));
}

TEST(MistakesFile, NoMistakesRemoveItsOwnFileButNeverALearnersFileOrAFolderOfItsName) {
    test::ProgramFolder folder;
    kit::CompanionFiles companions(folder.path / "companions.tsv");
    const fs::path base = folder.WriteBase("pets.qrv", "cat\n[kæt]\nкот\n");
    const fs::path file = folder.path / "Bases" / "pets - mistakes.qrv";
    EXPECT_EQ(KeepMistakes(base, {{1, u"cat", u"кот"}}, companions).result, Kept::Result::Saved);
    // An empty list removes the file written just before. A second empty list finds no file and
    // still reports NoneLeft.
    EXPECT_EQ(KeepMistakes(base, {}, companions).result, Kept::Result::NoneLeft);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(KeepMistakes(base, {}, companions).result, Kept::Result::NoneLeft);

    // A file of that name that KeepMistakes did not write is reported NotOurs and left in place,
    // whether the list is empty or not.
    folder.WriteBase("pets - mistakes.qrv", "my own\r\n\r\nсвоё\r\n");
    EXPECT_EQ(KeepMistakes(base, {}, companions).result, Kept::Result::NotOurs);
    EXPECT_EQ(KeepMistakes(base, {{1, u"cat", u"кот"}}, companions).result, Kept::Result::NotOurs);
    EXPECT_TRUE(fs::exists(file));
    fs::remove(file);

    // A directory at that path is treated the same way: reported NotOurs and not removed.
    fs::create_directory(file);
    EXPECT_EQ(KeepMistakes(base, {}, companions).result, Kept::Result::NotOurs);
    EXPECT_EQ(KeepMistakes(base, {{1, u"cat", u"кот"}}, companions).result, Kept::Result::NotOurs);
    EXPECT_TRUE(fs::is_directory(file));
}

TEST(MistakesBar, TextsFitTheBarAroundAWholeNameAndAreCutNeverInsideACharacter) {
    EXPECT_EQ(CutToFit(u"No mistakes in this pass", kBarCharacters), u"No mistakes in this pass");
    // With a limit of 4 units, three are kept and the ellipsis takes the fourth.
    EXPECT_EQ(CutToFit(u"abcdef", 4), u"abc…");
    // The emoji is a surrogate pair in units 2 and 3. Keeping three units would split it, so only
    // "ab" stays.
    EXPECT_EQ(CutToFit(u"ab\U0001F600cd", 4), u"ab…");
    // With a limit of 5, the fourth unit kept would be the first half of the emoji's pair, so the
    // cut falls back to "abc".
    EXPECT_EQ(CutToFit(u"abc\U0001F600d", 5), u"abc…");

    const Kept saved{Kept::Result::Saved, 2, "/home/a/Bases/English - Food - mistakes.qrv", {}};
    const BarNotice english = NoticeOf(saved, u"English");
    // With this name the worded form does not fit, so only the count is placed before the file
    // name.
    EXPECT_EQ(english.text, u"2: English - Food - mistakes.qrv");
    EXPECT_EQ(english.colour, QRV_COLOR_BLUE);
    EXPECT_EQ(NoticeOf(saved, u"Russian").text, u"2: English - Food - mistakes.qrv");
    const Kept short_{Kept::Result::Saved, 12, "/b/pets - mistakes.qrv", {}};
    EXPECT_EQ(NoticeOf(short_, u"English").text, u"12 to drill: pets - mistakes.qrv");
    EXPECT_EQ(NoticeOf(short_, u"Russian").text, u"12 на повтор: pets - mistakes.qrv");
    const Kept longName{Kept::Result::Saved, 2, "/b/Mountains, Woods and Rivers of Europe - mistakes.qrv", {}};
    // A long enough name leaves no room even for the count; the whole name is still shown.
    EXPECT_EQ(NoticeOf(longName, u"English").text, u"Mountains, Woods and Rivers of Europe - mistakes.qrv");
    EXPECT_EQ(AccountOf(saved, u"English"),
              u"Last pass: entries to drill: 2, saved to /home/a/Bases/English - Food - mistakes.qrv");
    const Kept failed{Kept::Result::NotSaved, 0, "/x/a - mistakes.qrv", "No space left on device"};
    // The system's error text is cut with an ellipsis so that the notice fits the bar.
    EXPECT_EQ(NoticeOf(failed, u"English").text, u"Not saved: No space left…");
    EXPECT_EQ(NoticeOf(failed, u"English").colour, QRV_COLOR_RED);
}

}  // namespace
}  // namespace qrv::mistakes
