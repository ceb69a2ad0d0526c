/*
 * Runs the trainer end to end with the built mistakes plug-in loaded. DrillTrainer, built on
 * TrainerFixture, installs the plug-in and the sample base, writes settings and the plug-in's
 * options file, opens bases and answers entries by their numbers. Each test trains one or more
 * passes and then checks the bytes of the "<base> - mistakes.qrv" file beside the base. It also
 * checks the service bar's text and colour once the statistics window closes, and the set of files
 * left in Bases. The cases cover repeat input, training from the end, early finishes, passes
 * without answers, a read-only folder, files the drill did not write, and the Russian pack.
 */
#include <gtest/gtest.h>

#include <set>

#include "editor/base_io.h"
#include "kit/trained_base.h"
#include "platform/text.h"
#include "support/as_ordinary_user.h"
#include "support/trainer_fixture.h"
#include "u_plug_info.h"

namespace qrv::test {
namespace {

namespace fs = std::filesystem;

// The trainer with the built mistakes.so in its plug-ins folder and the sample base "English - Food.qrv".
struct DrillTrainer : TrainerFixture {
    DrillTrainer() {
        AddBuiltPlugin(Folder(), "mistakes");
        // The sample base is copied into Bases so that its bytes can later be compared with the
        // source copy.
        fs::copy_file(fs::path(QRV_SOURCE_DIR) / "bases" / "English - Food.qrv", food);
    }
    void StartWithDrill(const std::string& overrides = "") {
        // The [Plugins] line that turns the drill on is appended after the fixture's quiet
        // settings and any overrides.
        WriteSettings(QuietSettings(overrides) + "[Plugins]\r\nmistakes.so=1\r\n");
        Start();
    }
    void ChooseOptions(bool onEarlyFinish, bool openAtOnce) {
        // The tests call this before StartWithDrill, so the file is already in place when the
        // trainer starts.
        WriteFile("Plugins/mistakes.ini",
                  std::string("[Mistakes]\r\nAlso on an early finish=") + (onEarlyFinish ? "1" : "0") +
                      "\r\nOpen the mistakes base at once=" + (openAtOnce ? "1" : "0") + "\r\n");
    }
    fs::path Pets() {
        return WriteBase(
            "pets.qrv",
            {{"cat", "[kæt]", "кот"}, {"dog", "[dɒɡ]", "пёс"}, {"fox", "[fɒks]", "лиса"}, {"emu", "[iːmjuː]", "эму"}});
    }
    // Through the open dialog, also when the base button offers the remembered bases first.
    void Open(const fs::path& base) {
        shell.menuAnswers = {5};
        OpenThroughDialog(base);
    }
    // Opens the base and answers its entries in the order given, those in `wrong` wrongly.
    void Train(const fs::path& base, const std::vector<int>& order, const std::set<int>& wrong) {
        const kit::TrainedBase entries(base);
        Open(base);
        // A wrong answer is always "?". A right one is read by number from the base, so `order`
        // uses the base's own entry numbers.
        for (int entry : order) Answer(wrong.count(entry) ? u"?" : entries.Translation(entry));
    }
    static std::vector<int> Forward(int count) {
        std::vector<int> order;
        // Entries 1 to count, the order the trainer meets them going forward.
        for (int entry = 1; entry <= count; ++entry) order.push_back(entry);
        return order;
    }
    bool Exists(const fs::path& file) const { return fs::exists(file); }
    // ReadFile takes a path relative to the fixture's folder, so absolute paths are first made
    // relative.
    std::string Bytes(const fs::path& file) const { return ReadFile(fs::relative(file, Folder()).string()); }
    // Entries of the sample file exactly as its bytes hold them.
    std::string SampleEntries(std::initializer_list<int> entries) const {
        const std::string sample = Bytes(food);
        std::vector<std::string> lines;
        // Splits the sample on CRLF, keeping each terminator, so the pieces are the file's exact
        // bytes.
        for (size_t at = 0; at < sample.size();) {
            const size_t end = sample.find("\r\n", at);
            lines.push_back(sample.substr(at, end - at + 2));
            at = end + 2;
        }
        std::string bytes;
        for (int entry : entries)
            for (int line = 0; line < 3; ++line) bytes += lines[static_cast<size_t>(3 * (entry - 1) + line)];
        return bytes;
    }
    std::u16string Bar() { return Main().servbar.text; }
    // What the bar says once the learner closes the statistics window, a minute after the pass ended.
    std::u16string BarAfterStatistics() {
        // The statistics window appears when a pass ends. Closing it a minute later is what the
        // learner would do; with no window open, the bar is read as it stands.
        if (Stats().f_stats.visible) {
            clock.Advance(60'000);
            Stats().exitbtnClick();
        }
        return Bar();
    }
    std::set<std::string> BaseFiles() const {
        std::set<std::string> names;
        for (const auto& file : fs::directory_iterator(Folder() / "Bases")) names.insert(file.path().filename());
        return names;
    }

    fs::path food = Folder() / "Bases" / "English - Food.qrv";
    // The food base's name with " - mistakes" placed before ".qrv", as MistakesFileFor derives it.
    fs::path drill = Folder() / "Bases" / "English - Food - mistakes.qrv";
};

TEST(MistakesDrill, AFreshStartSavesThePassMistakesAndTheirBaseOpensAndIsGoneOnceTrainedRight) {
    DrillTrainer f;
    // Started with no [Plugins] line, so the drill is chosen on the plug-ins page below instead of
    // through settings.
    f.Start();
    Tf_main& main = f.Main();
    ASSERT_EQ(main.pluglist.items, std::vector<std::u16string>{EnglishText(87) + u" Mistakes drill"});
    main.pluglist.itemIndex = 0;
    main.pluglistClick();
    main.plug_onClick();

    const int count = kit::TrainedBase(f.food).Count();
    // SampleEntries and the expected texts rely on the sample holding exactly this many entries.
    ASSERT_EQ(count, 52);
    // The set of wrong entries has no order; entries 3 and 7 are saved in the order the pass meets
    // them.
    f.Train(f.food, f.Forward(count), {7, 3});
    EXPECT_EQ(f.Bytes(f.drill), f.SampleEntries({3, 7}));
    EXPECT_TRUE(f.Stats().f_stats.visible);
    EXPECT_EQ(f.BarAfterStatistics(), u"2: English - Food - mistakes.qrv");
    EXPECT_EQ(main.servbar.font.colour, colour::Blue);
    f.clock.Advance(60'000);
    // The notice outlasts another minute; only the next answer or base clears it.
    EXPECT_EQ(f.Bar(), u"2: English - Food - mistakes.qrv");  // until the next answer or base

    f.Open(f.drill);
    // The mistakes base opens with its two entries, and orange (sample entry 3) comes first.
    EXPECT_EQ(main.WordCountN(), 2);
    EXPECT_EQ(main.word.text, u"orange");
    EXPECT_EQ(main.trscr.text, u"[ˈɒrɪndʒ]");
    // The written file loads in the editor with no problem and no lost lines, so the drill writes
    // a valid base.
    const editor::LoadedBase inEditor = editor::LoadBaseFile(f.drill);
    EXPECT_EQ(inEditor.problem, editor::LoadProblem::None);
    EXPECT_EQ(inEditor.linesNotLoaded, 0);
    EXPECT_EQ(inEditor.undecodableLines, 0);
    ASSERT_EQ(inEditor.entries.size(), 2u);
    EXPECT_EQ(inEditor.entries[1].cells, (BaseEntryCells{u"cherry", u"[ˈtʃeri]", u"вишня"}));

    // Drilled, the base keeps what is still wrong, in place.
    f.Answer(u"апельсин");
    // Orange is answered right and cherry wrong, so only entry 7 is kept.
    f.Answer(u"?");
    EXPECT_EQ(f.Bytes(f.drill), f.SampleEntries({7}));
    EXPECT_EQ(f.BarAfterStatistics(), u"1: English - Food - mistakes.qrv");
    // Answering the last kept entry right removes the file.
    f.Train(f.drill, {1}, {});
    EXPECT_FALSE(f.Exists(f.drill));
    EXPECT_EQ(f.BarAfterStatistics(), u"No mistakes in this pass");
    EXPECT_EQ(main.servbar.font.colour, colour::Green);
    EXPECT_EQ(f.BaseFiles(), std::set<std::string>{"English - Food.qrv"});
    // The trained base itself is never written: its bytes still equal the source copy.
    EXPECT_EQ(f.Bytes(f.food), f.Bytes(fs::path(QRV_SOURCE_DIR) / "bases" / "English - Food.qrv"));
}

// "Repeat input" keeps the entry after a wrong answer; the entry counts as a mistake all the same.
TEST(MistakesDrill, WrongAnswersThatRepeatInputKeptAreMistakes) {
    DrillTrainer f;
    const fs::path pets = f.Pets();
    f.StartWithDrill("Repeat input=1\r\n");
    f.Open(pets);
    // Six answers for four entries: the wrong "кит" and "эмус" are each followed by the right
    // answer, yet cat and emu are both saved.
    for (const char16_t* answer : {u"кит", u"кот", u"пёс", u"лиса", u"эмус", u"эму"}) f.Answer(answer);
    EXPECT_EQ(f.ReadFile("Bases/pets - mistakes.qrv"), "cat\r\n[kæt]\r\nкот\r\nemu\r\n[iːmjuː]\r\nэму\r\n");
}

// Going backward the entries are met, and saved, from the last; the host's entry state after the answer to the
// second entry names the last one.
TEST(MistakesDrill, TrainingFromTheEndSavesTheEntriesInTheOrderMet) {
    const struct {
        std::set<int> wrong;
        const char* saved;
    } cases[] = {
        {{2, 4}, "emu\r\n[iːmjuː]\r\nэму\r\ndog\r\n[dɒɡ]\r\nпёс\r\n"},
        {{2}, "dog\r\n[dɒɡ]\r\nпёс\r\n"},
        {{4}, "emu\r\n[iːmjuː]\r\nэму\r\n"},
        {{1, 3}, "fox\r\n[fɒks]\r\nлиса\r\ncat\r\n[kæt]\r\nкот\r\n"},
    };
    for (const auto& c : cases) {
        DrillTrainer f;
        const fs::path pets = f.Pets();
        f.StartWithDrill("Training from the end=1\r\n");
        f.Train(pets, {4, 3, 2, 1}, c.wrong);
        // The first wrong entry number tells the cases apart in a failure.
        EXPECT_EQ(f.ReadFile("Bases/pets - mistakes.qrv"), c.saved) << *c.wrong.begin();
    }
}

TEST(MistakesDrill, AnEarlyFinishSavesOnlyWhenChosen) {
    for (const bool chosen : {false, true}) {
        DrillTrainer f;
        const fs::path pets = f.Pets();
        f.ChooseOptions(chosen, false);
        f.StartWithDrill();
        // Entry 1 is wrong, and the pass is then stopped with entries 3 and 4 unanswered.
        f.Train(pets, {1, 2}, {1});
        f.Main().fintrainClick();
        // An empty string means the file was never written.
        EXPECT_EQ(f.ReadFile("Bases/pets - mistakes.qrv"), chosen ? "cat\r\n[kæt]\r\nкот\r\n" : "") << chosen;
        EXPECT_EQ(f.BarAfterStatistics(), chosen ? u"1 to drill: pets - mistakes.qrv" : u"") << chosen;
    }
}

TEST(MistakesDrill, APassWithoutAnAnswerLeavesTheMistakesAsTheyWere) {
    DrillTrainer f;
    const fs::path pets = f.Pets();
    f.WriteFile("Bases/pets - mistakes.qrv", "dog\r\n[dɒɡ]\r\nпёс\r\n");
    f.ChooseOptions(true, true);
    f.StartWithDrill();
    // The base is opened twice with no answer before the early finish, so even with both options
    // on there is nothing to save or open.
    f.Open(pets);
    f.Open(pets);
    f.Main().fintrainClick();
    EXPECT_EQ(f.ReadFile("Bases/pets - mistakes.qrv"), "dog\r\n[dɒɡ]\r\nпёс\r\n");
    EXPECT_EQ(f.Bar(), u"");
    // CurrentIndex stays 0; the window tests see it turn 1 when the mistakes base is opened.
    EXPECT_EQ(f.Main().CurrentIndex, 0);
}

// Without the program's event loop (no window) the chosen opening does not happen; the pass ends as ever.
TEST(MistakesDrill, WithoutAWindowTheMistakesBaseIsNotOpened) {
    DrillTrainer f;
    const fs::path pets = f.Pets();
    f.ChooseOptions(false, true);
    f.StartWithDrill();
    f.Train(pets, f.Forward(4), {3});
    // The chosen opening did not happen: pets is still the open base.
    EXPECT_EQ(f.Main().BaseFileName, pets.string());
    EXPECT_EQ(f.Main().CurrentIndex, 0);
    EXPECT_TRUE(f.Stats().f_stats.visible);
}

TEST(MistakesDrill, ABaseFolderThatCannotBeWrittenIsToldAndNothingElseBreaks) {
    DrillTrainer f;
    const fs::path pets = f.Pets();
    f.StartWithDrill();
    // A first pass, written while the folder is still writable, saves dog.
    f.Train(pets, f.Forward(4), {2});
    fs::permissions(f.Folder(), fs::perms(0755));
    fs::permissions(f.Folder() / "Plugins", fs::perms(0777));
    fs::permissions(f.Folder() / "Plugins" / "companions.tsv", fs::perms(0666));
    // The fixture's folder, Plugins and companions.tsv are left writable, while Bases is made
    // read-only (0555).
    fs::permissions(f.Folder() / "Bases", fs::perms(0555));
    // Entries 1 to 3 are answered, 1 of them wrongly, leaving entry 4 to end the pass.
    f.Train(pets, {1, 2, 3}, {1});
    {
        AsOrdinaryUser user;
        // The answer that ends the pass, and so tries to save into the read-only Bases, is given
        // inside an AsOrdinaryUser scope.
        f.Answer(u"эму");
    }
    EXPECT_TRUE(f.Stats().f_stats.visible);
    EXPECT_EQ(f.BarAfterStatistics(), u"Not saved: Permission den…");
    EXPECT_EQ(f.Main().servbar.font.colour, colour::Red);
    // The failed save leaves the previous mistakes file as it was and adds no other file.
    EXPECT_EQ(f.ReadFile("Bases/pets - mistakes.qrv"), "dog\r\n[dɒɡ]\r\nпёс\r\n");
    EXPECT_EQ(f.BaseFiles(), (std::set<std::string>{"English - Food.qrv", "pets - mistakes.qrv", "pets.qrv"}));
    // The failure is told only in the bar; no message box is shown.
    EXPECT_EQ(f.shell.boxes.size(), 0u) << f.BoxTexts();

    fs::permissions(f.Folder() / "Bases", fs::perms(0755));
    f.Train(pets, f.Forward(4), {4});
    // With Bases writable again, the next pass replaces the old contents.
    EXPECT_EQ(f.ReadFile("Bases/pets - mistakes.qrv"), "emu\r\n[iːmjuː]\r\nэму\r\n");
}

// A file of the mistakes base's name that the drill did not write, or a link of that name, is left as it is,
// whether a pass had mistakes or none, and the service bar says why nothing was kept.
TEST(MistakesDrill, AFileOrALinkOfThatNameThatIsNotTheDrillsIsNeverWrittenOrRemoved) {
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "a learner's file");
        DrillTrainer f;
        const fs::path pets = f.Pets();
        const fs::path mine = f.Folder() / "Bases" / "pets - mistakes.qrv";
        // The link's target lies outside Bases, and its bytes must come through unchanged.
        const fs::path copy = f.WriteFile("etc/passwd", "root:x:0:0:root:/root:/bin/bash\n");
        if (link)
            fs::create_symlink(copy, mine);
        else
            f.WriteFile("Bases/pets - mistakes.qrv", "my own\r\n\r\nсвоё\r\n");
        const std::string before = f.Bytes(mine);
        f.StartWithDrill();
        // A pass with a mistake: the bar says "Not ours" in red instead of writing.
        f.Train(pets, f.Forward(4), {2});
        EXPECT_EQ(f.BarAfterStatistics(), u"Not ours: pets - mistakes.qrv");
        EXPECT_EQ(f.Main().servbar.font.colour, colour::Red);
        // A pass with no mistakes would normally remove the file; here it must not.
        f.Train(pets, f.Forward(4), {});
        EXPECT_EQ(f.Bytes(mine), before);
        // The link stays a link, rather than being replaced by a file.
        EXPECT_EQ(fs::is_symlink(mine), link);
        EXPECT_EQ(f.Bytes(copy), "root:x:0:0:root:/root:/bin/bash\n");
    }
}

TEST(MistakesDrill, SpeaksRussianWithARussianPack) {
    DrillTrainer f;
    AddBuiltPack(f.Folder(), "Russian");
    const fs::path pets = f.Pets();
    f.StartWithDrill("Language=Russian\r\n");
    Tf_main& main = f.Main();
    main.pluglist.itemIndex = 0;
    main.pluglistClick();
    EXPECT_EQ(main.plug_name.text, u"Разбор ошибок");
    EXPECT_EQ(main.plug_desc.text, u"Сохраняет ошибки для повторения");

    f.Train(pets, f.Forward(4), {2, 4});
    EXPECT_EQ(f.BarAfterStatistics(), u"2 на повтор: pets - mistakes.qrv");
    // Both entries of the mistakes base are answered right, so the pass has no mistakes.
    f.Train(f.Folder() / "Bases" / "pets - mistakes.qrv", {1, 2}, {});
    EXPECT_EQ(f.BarAfterStatistics(), u"В этом проходе нет ошибок");
    fs::permissions(f.Folder(), fs::perms(0755));
    fs::permissions(f.Folder() / "Plugins", fs::perms(0777));
    fs::permissions(f.Folder() / "Plugins" / "companions.tsv", fs::perms(0666));
    // The same read-only Bases as in the English test.
    fs::permissions(f.Folder() / "Bases", fs::perms(0555));
    f.Train(pets, {1, 2, 3}, {});
    {
        AsOrdinaryUser user;
        f.Answer(u"?");
    }
    // The words are Russian, while the system's error text stays as the system gave it, cut to
    // fit.
    EXPECT_EQ(f.BarAfterStatistics(), u"Не сохранено: Permission…");
}

}  // namespace
}  // namespace qrv::test
