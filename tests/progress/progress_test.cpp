#include <gtest/gtest.h>
#include <sys/stat.h>

#include "i18n/text_ids.h"
#include "platform/text.h"
#include "progress/journal_file.h"
#include "support/file_size_limit.h"
#include "support/scoped_environment.h"
#include "support/trainer_fixture.h"

namespace qrv::test {
namespace {

constexpr const char* kHeader =
    "finished\tbase\tentries\tcorrect_words\tincorrect_words\tcorrect_letters\tincorrect_letters\tseconds\tended\n";

// The trainer with the built progress.so switched on, in Moscow (3 hours ahead of UTC all year).
struct ProgressTrainer : TrainerFixture {
    ProgressTrainer() {
        AddBuiltPlugin(Folder(), "progress");
        pets = WriteBase("pets.qrv", {{"cat", "[kæt]", "кот"}, {"dog", "[dɒɡ]", "пёс"}, {"fox", "[fɒks]", "лиса"}});
    }
    void StartWithProgress(const std::string& overrides = "") {
        WriteSettings(QuietSettings(overrides) + "[Plugins]\r\nprogress.so=1\r\n");
        Start();
    }
    std::string Journal() const { return ReadFile("Plugins/progress.tsv"); }
    bool JournalExists() const { return std::filesystem::exists(Folder() / "Plugins" / "progress.tsv"); }

    // Through the open dialog at first, then as the first of the remembered bases.
    void OpenPets() {
        if (opened) {
            shell.menuAnswers.push_back(0);
            Main().Guarded([this] { Main().basechClick(); });
        } else {
            OpenThroughDialog(pets);
        }
        opened = true;
    }
    // Three answers, one wrong, in 7 seconds on the training clock: the end of the base.
    void EndAPass() {
        OpenPets();
        clock.Advance(3000);
        Answer(u"кот");
        clock.Advance(4000);
        Answer(u"пёc");  // a Latin c
        Answer(u"лиса");
    }
    // Its line, finished by default at 12:30:00 in Moscow.
    std::string EndedPassLine(const std::string& finished = "2026-12-17T12:30:00+03:00") const {
        return finished + "\t" + pets.string() + "\t3\t2\t1\t9\t1\t7\tdone\n";
    }

    ScopedEnvironment zone{"TZ", "Europe/Moscow"};
    ScopedEnvironment now{"QRV_CLOCK", "2026-12-17T09:30:00Z"};
    std::filesystem::path pets;
    bool opened = false;
};

TEST(Progress, AnEndedAndAFinishedPassAreAppendedLineByLine) {
    ProgressTrainer f;
    f.StartWithProgress();
    f.EndAPass();
    EXPECT_EQ(f.Journal(), kHeader + f.EndedPassLine());

    const ScopedEnvironment evening("QRV_CLOCK", "2026-12-17T18:05:09Z");
    f.OpenPets();
    f.clock.Advance(65000);
    f.Answer(u"кит");
    f.clock.Advance(30000);  // thinking, with no answer: not in the figures
    f.Main().fintrainClick();
    const std::string finished = "2026-12-17T21:05:09+03:00\t" + f.pets.string() + "\t3\t0\t1\t2\t1\t65\tfinished\n";
    EXPECT_EQ(f.Journal(), kHeader + f.EndedPassLine() + finished);

    f.EndAPass();
    EXPECT_EQ(f.Journal(), kHeader + f.EndedPassLine() + finished + f.EndedPassLine("2026-12-17T21:05:09+03:00"));
    EXPECT_EQ(f.Main().servbar.text, EnglishText(text::kEndOfBase));  // a written pass goes without a word
}

TEST(Progress, APassWithoutAnAnswerOrOneStartedAfreshIsNotWritten) {
    ProgressTrainer f;
    f.StartWithProgress();
    f.OpenPets();
    f.clock.Advance(5000);
    f.Main().fintrainClick();
    EXPECT_FALSE(f.JournalExists());

    f.OpenPets();
    f.Answer(u"кот");
    f.Main().resetbtnClick();  // that pass is dropped, not ended
    f.Main().fintrainClick();
    EXPECT_FALSE(f.JournalExists());
}

// The trainer refuses to remember a path with a line break; the journal's own tests write one.
TEST(Progress, ABasePathWithATabAndABackslashStaysOneFieldThatReadsBack) {
    ProgressTrainer f;
    f.pets =
        f.WriteBase("my\tpets\\.qrv", {{"cat", "[kæt]", "кот"}, {"dog", "[dɒɡ]", "пёс"}, {"fox", "[fɒks]", "лиса"}});
    f.StartWithProgress();
    f.EndAPass();
    const std::string escaped = (f.Folder() / "Bases").string() + "/my\\tpets\\\\.qrv";
    EXPECT_EQ(f.Journal(),
              std::string(kHeader) + "2026-12-17T12:30:00+03:00\t" + escaped + "\t3\t2\t1\t9\t1\t7\tdone\n");
    const progress::Journal journal = progress::ParseJournal(f.Journal());
    ASSERT_EQ(journal.bases.size(), 1u);
    EXPECT_EQ(journal.bases[0], f.pets.string());
}

// Whatever the journal holds, the next pass goes after it on a line of its own and the old bytes stay.
TEST(Progress, AnOddJournalIsReadAndNotDamagedByTheNextPass) {
    const std::string pass = "2026-12-01T10:00:00+03:00\t/b/fox.qrv\t3\t1\t2\t9\t4\t20\tdone\n";
    const struct {
        const char* name;
        std::string before, lead;
        size_t passesBefore, unread;
    } cases[] = {
        {"torn last line", kHeader + pass + pass.substr(0, 40), "\n", 1, 1},
        {"no header", pass, "", 1, 0},
        {"foreign lines", "notes\n\x01\xFE\xFF\n" + pass, "", 1, 2},
        {"foreign last line without its line feed", pass + "notes", "\n", 1, 1},
        {"empty file", "", kHeader, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressTrainer f;
        f.WriteFile("Plugins/progress.tsv", c.before);
        f.StartWithProgress();
        f.EndAPass();
        const std::string after = f.Journal();
        EXPECT_EQ(after, c.before + c.lead + f.EndedPassLine());
        const progress::Journal journal = progress::ParseJournal(after);
        EXPECT_EQ(journal.passes.size(), c.passesBefore + 1);
        EXPECT_EQ(journal.unreadLines, c.unread);
    }
}

TEST(Progress, AJournalThatCannotBeWrittenIsReportedInTheServiceBarInTheProgramsLanguage) {
    const struct {
        const char* language;
        bool fifo;
        std::u16string text;
    } cases[] = {
        {"English", false, u"The progress journal cannot be written: Is a directory"},
        {"English", true, u"The progress journal cannot be written: Not a regular file"},
        {"English", false, u"The progress journal cannot be written: it is a symbolic link"},
        {"Russian", false, u"Не удаётся записать журнал успехов: Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + ToStore(c.text));
        ProgressTrainer f;
        const auto journal = f.Folder() / "Plugins" / "progress.tsv";
        const auto target = f.WriteFile("elsewhere.tsv", kHeader);
        if (c.fifo)
            ASSERT_EQ(mkfifo(journal.c_str(), 0644), 0);
        else if (c.text.ends_with(u"link"))
            std::filesystem::create_symlink(target, journal);
        else
            std::filesystem::create_directory(journal);
        std::filesystem::copy_file(std::filesystem::path(QRV_PROGRAM_DIR) / "Langs" / "Russian.dll",
                                   f.Folder() / "Langs" / "Russian.dll");
        f.StartWithProgress(std::string("Language=") + c.language + "\r\n");
        f.EndAPass();
        EXPECT_EQ(f.Main().servbar.text, c.text);
        EXPECT_EQ(f.Main().servbar.font.colour, colour::Red);
        EXPECT_EQ(f.Main().CurrentIndex, 0);  // the pass ended as ever
        EXPECT_EQ(f.ReadFile("elsewhere.tsv"), kHeader);
    }
}

// On a full disk a line goes in whole or not at all, and the next pass is written as if nothing happened.
TEST(Progress, APassThatDoesNotFitOnTheDiskLeavesNoPartOfItsLine) {
    ProgressTrainer f;
    f.WriteFile("Plugins/progress.tsv", kHeader);
    f.StartWithProgress();
    f.OpenPets();
    f.Answer(u"кот");
    f.Answer(u"пёс");
    {
        FileSizeLimit full(std::string(kHeader).size() + 20);
        f.Answer(u"лиса");
    }
    EXPECT_EQ(f.Journal(), kHeader);
    EXPECT_EQ(f.Main().servbar.text, u"The progress journal cannot be written: File too large");
    f.EndAPass();
    EXPECT_EQ(f.Journal(), kHeader + f.EndedPassLine());
}

}  // namespace
}  // namespace qrv::test
