#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "kit/companion_files.h"
#include "support/file_size_limit.h"
#include "support/write_kills.h"

#include "platform/text.h"
#include "review_support.h"
#include "support/trainer_fixture.h"
#include "u_plug_msg.h"

namespace qrv::test {
namespace {

namespace fs = std::filesystem;

// Berlin: an hour ahead of UTC in winter.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// The trainer with the built review.so in its plug-ins folder, on a clock and in a time zone of the test.
struct ReviewTrainer : TrainerFixture {
    ReviewTrainer() : zone("TZ", kBerlin), now("QRV_CLOCK", "2026-01-05T08:00:00Z") {
        AddBuiltPlugin(Folder(), "review");
        verbs = WriteBase("verbs.qrv", {{"go", "[ɡəʊ]", "идти"},
                                        {"see", "[siː]", "видеть"},
                                        {"take", "[teɪk]", "брать"},
                                        {"give", "[ɡɪv]", "давать"},
                                        {"make", "[meɪk]", "делать"}});
        due = Folder() / "Bases" / "verbs - due.qrv";
    }
    // `sections` follow the program's own section, whole.
    void StartWithReview(bool on, const std::string& overrides = "", const std::string& sections = "") {
        WriteSettings(QuietSettings(overrides) + sections + "[Plugins]\r\nreview.so=" + (on ? "1" : "0") + "\r\n");
        Start();
    }
    // Through the open dialog, also once the base button offers the remembered bases first.
    void Open(const fs::path& base) {
        shell.menuAnswers.push_back(5);  // "Other base..."
        OpenThroughDialog(base);
        shell.menuAnswers.clear();
    }
    // Opens the base as a learner does and gives the answers in turn; a pass still under way is finished.
    void Train(const fs::path& base, const std::vector<std::u16string>& answers) {
        Open(base);
        for (const auto& answer : answers) Answer(answer);
        if (Main().CurrentIndex != 0) Main().fintrainClick();
    }
    std::string Bar() { return ToStore(Main().servbar.text); }
    fs::path Database() const { return Folder() / "Plugins" / "review.sqlite"; }
    std::vector<std::string> Log() const {
        return Rows(Database(), "SELECT base, word, translation, reviewed_at, grade FROM review_log ORDER BY rowid", 5);
    }
    std::string LogRow(const char* word, const char* translation, const char* at, int grade) const {
        return verbs.string() + "\t" + word + "\t" + translation + "\t" + at + "\t" + std::to_string(grade);
    }
    std::string DueBase() const { return fs::exists(due) ? ReadFile("Bases/verbs - due.qrv") : "(none)"; }
    // The entries of review.sqlite copied alone, as a backup takes it.
    size_t AnswersInACopyOfTheDatabase() const {
        const fs::path copy = Folder() / "copy.sqlite";
        fs::copy_file(Database(), copy, fs::copy_options::overwrite_existing);
        const size_t answers = Rows(copy, "SELECT count(*) FROM sqlite_master WHERE name = 'review_log'", 1)[0] == "1"
                                   ? std::stoul(Rows(copy, "SELECT count(*) FROM review_log", 1)[0])
                                   : 0;
        fs::remove(copy);
        return answers;
    }
    std::string Remembering() const {
        return "Remembering opened base=1\r\nLast opened base=" + verbs.string() + "\r\n";
    }

    ScopedEnvironment zone, now;
    fs::path verbs, due;
};

constexpr const char* kGo = "go\r\n[ɡəʊ]\r\nидти\r\n";
constexpr const char* kSee = "see\r\n[siː]\r\nвидеть\r\n";
constexpr const char* kTake = "take\r\n[teɪk]\r\nбрать\r\n";
constexpr const char* kGive = "give\r\n[ɡɪv]\r\nдавать\r\n";

TEST(Review, EachCheckedAnswerIsRecordedWithItsGradeAndTime) {
    // A wrong answer is Again, also one that "Repeat input" kept and a right one followed.
    const struct {
        const char* settings;
        std::vector<std::u16string> answers;
        std::vector<int> grades;
    } cases[] = {
        {"", {u"идти", u"смотреть", u"брать"}, {3, 1, 3}},
        {"Repeat input=1\r\n", {u"идти", u"смотреть", u"видеть", u"брать"}, {3, 1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        ReviewTrainer f;
        f.StartWithReview(true, c.settings);
        f.Open(f.verbs);
        const char* times[] = {"2026-01-05T08:00:00Z", "2026-01-05T08:00:07Z", "2026-01-05T08:00:19Z",
                               "2026-01-05T08:00:30Z"};
        for (size_t i = 0; i < c.answers.size(); ++i) {
            f.now.Set(times[i]);
            f.Answer(c.answers[i]);
        }
        const std::vector<std::string> expected = {
            f.LogRow("go", "идти", times[0], c.grades[0]),
            f.LogRow("see", "видеть", times[c.answers.size() == 4 ? 2 : 1], c.grades[1]),
            f.LogRow("take", "брать", times[c.answers.size() - 1], c.grades[2]),
        };
        EXPECT_EQ(f.Log(), expected);
    }
}

// The grade follows how the answer was typed: as the base writes it, Good; right only through an answer rule,
// Hard; after "Show" revealed the entry's translation, or wrong, Again. The review's switch counts every right
// answer Good, as it did before. Going backward too, each grade lands on the entry answered.
TEST(Review, TheGradeFollowsHowTheAnswerWasTyped) {
    struct Step {
        const char* word;
        bool show;
        std::u16string answer;
        int grade;           // as typed
        int everyRightGood;  // with the switch on
    };
    const std::vector<Step> steps = {
        {"house", false, u"здание", 2, 3},   // an alternative of "дом; здание"
        {"cat", false, u"кошка", 2, 3},      // "Кошка": letter case
        {"dog", false, u"  собака ", 2, 3},  // blanks
        {"hedgehog", false, u"еж", 2, 3},    // "ёж": accents
        {"tree", true, u"дерево", 1, 3},     // "Show" first
        {"sun", false, u"солнце", 3, 3},     // exact, right after a "Show" of the entry before
        {"moon", false, u"лун", 1, 1},       // wrong
        {"star", false, u"звезда", 3, 3},    // exact
    };
    const std::string rules =
        "[Answer rules]\r\nIgnore case=1\r\nIgnore accents=1\r\nIgnore extra blanks=1\r\n"
        "Alternatives=1\r\n";
    for (const bool backward : {false, true}) {
        for (const bool everyRightGood : {false, true}) {
            SCOPED_TRACE(std::string(backward ? "from the end" : "from the start") +
                         (everyRightGood ? ", every right answer Good" : ""));
            ReviewTrainer f;
            const fs::path base = f.WriteBase("grades.qrv", {{"house", "", "дом; здание"},
                                                             {"cat", "", "Кошка"},
                                                             {"dog", "", "собака"},
                                                             {"hedgehog", "", "ёж"},
                                                             {"tree", "", "дерево"},
                                                             {"sun", "", "солнце"},
                                                             {"moon", "", "луна"},
                                                             {"star", "", "звезда"}});
            if (everyRightGood)
                f.WriteFile("Plugins/review.ini", "[Spaced review]\r\nEvery right answer is Good=1\r\n");
            f.StartWithReview(true, backward ? "Training from the end=1\r\n" : "", rules);
            f.Open(base);
            std::vector<std::string> expected;
            for (size_t i = 0; i < steps.size(); ++i) {
                const Step& step = steps[backward ? steps.size() - 1 - i : i];
                if (step.show) f.Main().showbtnClick();
                f.Answer(step.answer);
                expected.push_back(std::string(step.word) + "\t" +
                                   std::to_string(everyRightGood ? step.everyRightGood : step.grade));
            }
            std::vector<std::string> logged;
            for (const std::string& row : Rows(f.Database(), "SELECT word, grade FROM review_log ORDER BY rowid", 2))
                logged.push_back(row);
            EXPECT_EQ(logged, expected);
        }
    }
}

// "Show" on an entry answered wrong under "Repeat input" and then right: Again, once; the next pass starts
// afresh, and an exact answer there is Good.
TEST(Review, AShowCountsForItsEntryInItsPassOnly) {
    ReviewTrainer f;
    f.StartWithReview(true, "Repeat input=1\r\n");
    f.Open(f.verbs);
    f.Answer(u"идти");
    f.Main().showbtnClick();
    f.Answer(u"смотреть");
    f.Answer(u"видеть");
    f.Main().resetbtnClick();
    f.Answer(u"идти");
    f.Answer(u"видеть");
    EXPECT_EQ(Rows(f.Database(), "SELECT word, grade FROM review_log ORDER BY rowid", 2),
              (std::vector<std::string>{"go\t3", "see\t1", "go\t3", "see\t3"}));
}

// Monday's answers, then a day a learner opens the base, trains its due base, and comes back the next day.
TEST(Review, AWeekOfAnswersMakesTheDueBasesALearnerExpects) {
    ReviewTrainer f;
    f.StartWithReview(true);
    f.Open(f.verbs);
    EXPECT_EQ(f.Bar(), "No reviews yet");
    f.Train(f.verbs, {u"идти", u"смотреть", u"брать", u"дать"});  // make is never answered

    const struct {
        const char* day;
        std::string due;
        std::vector<std::u16string> answers;
    } week[] = {
        {"2026-01-06T08:00:00Z", std::string(kSee) + kGive, {u"видеть", u"дать"}},
        {"2026-01-07T08:00:00Z", kGive, {u"давать"}},
        {"2026-01-08T08:00:00Z", std::string(kGo) + kTake, {u"идти", u"взять"}},
        {"2026-01-09T08:00:00Z", std::string(kSee) + kTake, {u"видеть", u"брать"}},
        {"2026-01-10T08:00:00Z", kGive, {u"давать"}},
    };
    for (const auto& day : week) {
        SCOPED_TRACE(day.day);
        f.now.Set(day.day);
        f.Open(f.verbs);
        EXPECT_EQ(f.DueBase(), day.due);
        const int entries = static_cast<int>(day.answers.size());
        EXPECT_EQ(f.Bar(), std::to_string(entries) + " due: verbs - due.qrv");
        f.Open(f.due);
        EXPECT_EQ(f.Bar(), "Review of verbs.qrv");
        for (const auto& answer : day.answers) f.Answer(answer);
        EXPECT_EQ(f.Main().CurrentIndex, 0) << "the due base holds more than the entries due";
    }

    f.now.Set("2026-01-11T08:00:00Z");
    f.Open(f.verbs);
    EXPECT_EQ(f.DueBase(), "(none)");
    EXPECT_EQ(f.Bar(), "Next review tomorrow: 1");

    const std::vector<std::string> log = {
        f.LogRow("go", "идти", "2026-01-05T08:00:00Z", 3),     f.LogRow("see", "видеть", "2026-01-05T08:00:00Z", 1),
        f.LogRow("take", "брать", "2026-01-05T08:00:00Z", 3),  f.LogRow("give", "давать", "2026-01-05T08:00:00Z", 1),
        f.LogRow("see", "видеть", "2026-01-06T08:00:00Z", 3),  f.LogRow("give", "давать", "2026-01-06T08:00:00Z", 1),
        f.LogRow("give", "давать", "2026-01-07T08:00:00Z", 3), f.LogRow("go", "идти", "2026-01-08T08:00:00Z", 3),
        f.LogRow("take", "брать", "2026-01-08T08:00:00Z", 1),  f.LogRow("see", "видеть", "2026-01-09T08:00:00Z", 3),
        f.LogRow("take", "брать", "2026-01-09T08:00:00Z", 3),  f.LogRow("give", "давать", "2026-01-10T08:00:00Z", 3),
    };
    EXPECT_EQ(f.Log(), log);
}

// Due by the end of the learner's day, not of the UTC day: at half past midnight in Berlin it is Tuesday.
TEST(Review, TodayIsTheLocalDay) {
    const struct {
        const char* now;
        std::string due;
        const char* bar;
    } cases[] = {
        {"2026-01-05T22:30:00Z", "(none)", "Next review tomorrow: 2"},
        {"2026-01-05T23:30:00Z", std::string(kSee) + kGive, "2 due: verbs - due.qrv"},
        {"2026-01-08T22:59:59Z", std::string(kGo) + kSee + kTake + kGive, "4 due: verbs - due.qrv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        ReviewTrainer f;
        f.StartWithReview(true);
        f.Train(f.verbs, {u"идти", u"смотреть", u"брать", u"дать"});
        f.now.Set(c.now);
        f.Open(f.verbs);
        EXPECT_EQ(f.DueBase(), c.due);
        EXPECT_EQ(f.Bar(), c.bar);
    }
}

TEST(Review, NothingDueRemovesTheDueBaseOfAnEarlierDayAndNamesTheNextDay) {
    ReviewTrainer f;
    f.StartWithReview(true);
    f.Train(f.verbs, {u"идти", u"видеть", u"брать", u"давать", u"делать"});
    f.now.Set("2026-01-08T08:00:00Z");
    f.Open(f.verbs);
    EXPECT_EQ(f.DueBase(), std::string(kGo) + kSee + kTake + kGive + "make\r\n[meɪk]\r\nделать\r\n");
    f.Train(f.due, {u"идти", u"видеть", u"брать", u"давать", u"делать"});

    f.now.Set("2026-01-09T08:00:00Z");
    f.Open(f.verbs);
    EXPECT_EQ(f.DueBase(), "(none)");
    EXPECT_EQ(f.Bar(), "Next review 2026-01-22: 5");
}

TEST(Review, AFileOfThatNameTheReviewDidNotWriteIsLeftAsItIs) {
    ReviewTrainer f;
    const std::string own = "my own\r\n\r\nсвоё\r\n";
    f.WriteFile("Bases/verbs - due.qrv", own);
    f.StartWithReview(true);
    f.Train(f.verbs, {u"идти", u"смотреть", u"брать", u"дать"});
    f.Open(f.verbs);  // nothing due: it is not removed either
    EXPECT_EQ(f.DueBase(), own);

    f.now.Set("2026-01-06T08:00:00Z");
    f.Open(f.verbs);
    EXPECT_EQ(f.DueBase(), own);
    EXPECT_EQ(f.Bar(), "Not ours: verbs - due.qrv");
    EXPECT_EQ(f.Main().servbar.font.colour, colour::Red);
}

TEST(Review, ADueBaseTheLearnerChangedIsABaseOfItsOwn) {
    ReviewTrainer f;
    f.StartWithReview(true);
    f.Train(f.verbs, {u"идти", u"смотреть", u"брать", u"дать"});
    f.now.Set("2026-01-06T08:00:00Z");
    f.Open(f.verbs);
    f.WriteFile("Bases/verbs - due.qrv", std::string(kSee) + "run\r\n[rʌn]\r\nбежать\r\n");
    f.Train(f.due, {u"видеть"});
    EXPECT_EQ(f.Log().back(), f.due.string() + "\tsee\tвидеть\t2026-01-06T08:00:00Z\t3");
    f.Open(f.verbs);
    EXPECT_EQ(f.Bar(), "Not ours: verbs - due.qrv");
}

// Reset starts the same base again, and says nothing; a base a plug-in opens is a base opened.
TEST(Review, ResetLeavesTheDueBaseAloneAndABaseOpenedByAPlugInGetsOne) {
    ReviewTrainer f;
    f.StartWithReview(true);
    f.Train(f.verbs, {u"идти", u"смотреть", u"брать", u"дать"});
    f.now.Set("2026-01-06T08:00:00Z");
    f.Open(f.verbs);
    ASSERT_TRUE(fs::remove(f.due));
    f.Main().resetbtnClick();
    EXPECT_EQ(f.DueBase(), "(none)");

    f.Main().DoCommand(HC_REOPEN_BASE);
    EXPECT_EQ(f.DueBase(), std::string(kSee) + kGive);
    EXPECT_EQ(f.Bar(), "2 due: verbs - due.qrv");
}

TEST(Review, ADatabaseThatCannotBeUsedIsSaidOnceAndLeftAsItWas) {
    ReviewTrainer f;
    const std::string garbage(4096, 'x');
    f.WriteFile("Plugins/review.sqlite", garbage);
    f.StartWithReview(true);
    f.Open(f.verbs);
    EXPECT_EQ(f.Bar(), "Review off: review.sqlite");
    EXPECT_EQ(f.Main().servbar.font.colour, colour::Red);
    f.Answer(u"идти");
    f.Open(f.verbs);
    EXPECT_EQ(f.Bar(), "");
    EXPECT_EQ(f.ReadFile("Plugins/review.sqlite"), garbage);
    EXPECT_FALSE(fs::exists(f.due));
}

TEST(Review, ACopyOfTheDatabaseAloneHoldsEveryAnswerWhileRunningAndAfterAClose) {
    ReviewTrainer f;
    f.StartWithReview(true);
    for (int pass = 0; pass < 8; ++pass) f.Train(f.verbs, {u"идти", u"смотреть", u"брать", u"дать", u"делать"});
    EXPECT_EQ(f.AnswersInACopyOfTheDatabase(), 40u);
    f.Main().DoCommand(HC_CLOSE);
    EXPECT_EQ(f.AnswersInACopyOfTheDatabase(), 40u);
    EXPECT_FALSE(fs::exists(f.Folder() / "Plugins" / "review.sqlite-wal"));
}

// Another program's lock is waited for; a database that cannot be opened now is tried again at the next
// answer, and the trouble said in the options window goes once answers are recorded again.
TEST(Review, ALockIsWaitedForAndATroubleLastsOnlyAsLongAsItDoes) {
    ReviewTrainer f;
    f.StartWithReview(true);
    f.Train(f.verbs, {u"идти"});
    f.Stop();
    {
        review::Database other(Sqlite(), f.Database(), 0);
        other.Execute("BEGIN EXCLUSIVE");
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(900));  // another program, not a timer of ours
            other.Execute("COMMIT");
        });
        f.StartWithReview(true);
        f.now.Set("2026-01-06T08:00:00Z");
        f.Open(f.verbs);
        release.join();
    }
    EXPECT_EQ(f.Bar(), "Next review 2026-01-08: 1");

    fs::rename(f.Database(), f.Folder() / "kept.sqlite");
    fs::create_directory(f.Database());
    f.Stop();
    f.StartWithReview(true);
    f.Open(f.verbs);
    EXPECT_EQ(f.Bar(), "Review off: review.sqlite");
    f.Answer(u"идти");
    fs::remove(f.Database());
    fs::rename(f.Folder() / "kept.sqlite", f.Database());
    f.Answer(u"видеть");
    EXPECT_EQ(f.Log().back(), f.LogRow("see", "видеть", "2026-01-06T08:00:00Z", 3));
}

TEST(Review, AnAnswerThatDoesNotFitOnTheDiskIsSaidAndTheNextOneIsRecorded) {
    ReviewTrainer f;
    f.StartWithReview(true);
    f.Open(f.verbs);
    f.Answer(u"идти");
    {
        FileSizeLimit full(1024);  // below the first page of the write-ahead log
        f.Answer(u"видеть");
    }
    EXPECT_EQ(f.Bar(), "Review off: review.sqlite");
    f.Answer(u"брать");
    EXPECT_EQ(f.Log().size(), 2u);
    EXPECT_EQ(f.Log().back(), f.LogRow("take", "брать", "2026-01-05T08:00:00Z", 3));
}

// Another program's database of the same name is neither changed nor used; moved away, the review goes on.
TEST(Review, ADatabaseOfAnotherLayoutIsLeftUntouched) {
    ReviewTrainer f;
    {
        review::Database other(Sqlite(), f.Database(), 0);
        other.Execute("CREATE TABLE notes (id INTEGER, text TEXT); INSERT INTO notes VALUES (1, 'mine');");
    }
    const std::string before = f.ReadFile("Plugins/review.sqlite");
    f.StartWithReview(true);
    f.Open(f.verbs);
    EXPECT_EQ(f.Bar(), "Not ours: review.sqlite");
    f.Answer(u"идти");
    EXPECT_EQ(f.ReadFile("Plugins/review.sqlite"), before);
    EXPECT_FALSE(fs::exists(f.Folder() / "Plugins" / "review.sqlite-wal"));

    fs::rename(f.Database(), f.Folder() / "notes.sqlite");
    f.Answer(u"видеть");
    EXPECT_EQ(f.Log(), std::vector<std::string>{f.LogRow("see", "видеть", "2026-01-05T08:00:00Z", 3)});
}

// A due base written before the plug-ins kept their ledger stays the review's.
TEST(Review, ADueBaseRecordedInTheDatabaseByAnEarlierVersionStaysItsOwn) {
    ReviewTrainer f;
    f.StartWithReview(true);
    f.Train(f.verbs, {u"идти", u"смотреть", u"брать", u"дать"});
    f.Stop();
    const std::string earlier = std::string(kGo) + kSee;
    f.WriteFile("Bases/verbs - due.qrv", earlier);
    fs::remove(f.Folder() / "Plugins" / kit::kCompanionLedgerFile);
    {
        review::Database db(Sqlite(), f.Database(), 0);
        db.Execute("CREATE TABLE due_files (path TEXT PRIMARY KEY, base TEXT NOT NULL, bytes BLOB NOT NULL)");
        db.Prepare("INSERT INTO due_files VALUES (?, ?, ?)")
            .Bind(1, f.due.string())
            .Bind(2, f.verbs.string())
            .BindBlob(3, earlier)
            .Run();
    }
    f.now.Set("2026-01-06T08:00:00Z");
    f.StartWithReview(true);
    f.Open(f.verbs);
    EXPECT_EQ(f.DueBase(), std::string(kSee) + kGive);
    EXPECT_EQ(f.Bar(), "2 due: verbs - due.qrv");
    EXPECT_TRUE(Rows(f.Database(), "SELECT name FROM sqlite_master WHERE name = 'due_files'", 1).empty());
}

// A start that refreshes the due base, killed at each of its writes: the due base and the record of it
// always agree, so that the next start refreshes it as its own and its answers count for the base.
TEST(Review, AStartKilledAtAnyWriteLeavesTheDueBaseAndItsRecordAgreeing) {
    if (!CanKillAtWrites()) GTEST_SKIP() << "writes are counted on x86-64 Linux";
    ReviewTrainer f;
    f.StartWithReview(true);
    f.Train(f.verbs, {u"идти", u"смотреть", u"брать", u"дать"});
    f.now.Set("2026-01-06T08:00:00Z");
    f.Open(f.verbs);
    ASSERT_EQ(f.DueBase(), std::string(kSee) + kGive);
    f.Stop();
    const fs::path saved = f.Folder() / "saved";
    fs::create_directory(saved);
    for (const char* file : {"Plugins/review.sqlite", "Plugins/companions.tsv", "Bases/verbs - due.qrv"})
        fs::copy_file(f.Folder() / file, saved / fs::path(file).filename());
    const auto restore = [&] {
        for (const char* file : {"Plugins/review.sqlite", "Plugins/review.sqlite-wal", "Plugins/review.sqlite-shm",
                                 "Plugins/companions.tsv", "Bases/verbs - due.qrv"})
            fs::remove(f.Folder() / file);
        for (const char* file : {"Plugins/review.sqlite", "Plugins/companions.tsv", "Bases/verbs - due.qrv"})
            fs::copy_file(saved / fs::path(file).filename(), f.Folder() / file);
    };
    f.now.Set("2026-01-08T22:59:59Z");
    f.WriteSettings(QuietSettings(f.Remembering()) + "[Plugins]\r\nreview.so=1\r\n");
    const auto start = [&] { f.Start(); };
    const int writes = RunKilledAtWrite(start, 0);
    ASSERT_GT(writes, 3);
    const std::string fresh = std::string(kGo) + kSee + kTake + kGive;
    kit::CompanionFiles companions(f.Folder() / "Plugins" / kit::kCompanionLedgerFile);
    for (int kill = 1; kill <= writes; ++kill) {
        SCOPED_TRACE("killed at write " + std::to_string(kill) + " of " + std::to_string(writes));
        restore();
        ASSERT_EQ(RunKilledAtWrite(start, kill), kill);
        const std::string left = f.DueBase();
        EXPECT_TRUE(left == std::string(kSee) + kGive || left == fresh) << left;
        EXPECT_EQ(companions.OriginOf(f.due), f.verbs);
        f.Start();
        EXPECT_EQ(f.DueBase(), fresh);
        EXPECT_EQ(f.Bar(), "4 due: verbs - due.qrv");
        f.Stop();
    }
}

// With the mistakes drill on too: every answer, in the base, its due base or its mistakes base, counts for the
// base; the mistakes of a due base join the base's mistakes base; no companion base is made of another.
TEST(Review, DrillingTheMistakesAndTheDueEntriesCountsForTheBaseAndMakesNoCompanionOfACompanion) {
    ReviewTrainer f;
    AddBuiltPlugin(f.Folder(), "mistakes");
    f.WriteSettings(QuietSettings() + "[Plugins]\r\nmistakes.so=1\r\nreview.so=1\r\n");
    f.Start();
    const fs::path drill = f.Folder() / "Bases" / "verbs - mistakes.qrv";
    f.Train(f.verbs, {u"идти", u"смотреть", u"брать", u"дать", u"делать"});
    EXPECT_EQ(f.ReadFile("Bases/verbs - mistakes.qrv"), std::string(kSee) + kGive);

    f.now.Set("2026-01-08T22:59:59Z");
    f.Open(f.verbs);
    ASSERT_EQ(f.DueBase(), std::string(kGo) + kSee + kTake + kGive + "make\r\n[meɪk]\r\nделать\r\n");
    f.Open(f.due);
    for (const char16_t* answer : {u"?", u"видеть", u"?", u"давать", u"делать"}) f.Answer(answer);
    EXPECT_EQ(f.ReadFile("Bases/verbs - mistakes.qrv"), std::string(kGo) + kSee + kTake + kGive);

    f.Open(drill);
    EXPECT_EQ(f.Bar(), "Review of verbs.qrv");
    for (const char16_t* answer : {u"идти", u"видеть", u"брать", u"давать"}) f.Answer(answer);
    EXPECT_FALSE(fs::exists(drill));

    std::set<std::string> bases;
    for (const auto& file : fs::directory_iterator(f.Folder() / "Bases")) bases.insert(file.path().filename());
    EXPECT_EQ(bases, (std::set<std::string>{"verbs - due.qrv", "verbs.qrv"}));
    const std::vector<std::string> log = f.Log();
    ASSERT_EQ(log.size(), 14u);
    for (const std::string& row : log) EXPECT_EQ(row.substr(0, row.find('\t')), f.verbs.string()) << row;
}

TEST(Review, ItSpeaksTheProgramsLanguage) {
    ReviewTrainer f;
    fs::copy_file(fs::path(QRV_PROGRAM_DIR) / "Langs" / "Russian.dll", f.Folder() / "Langs" / "Russian.dll");
    f.StartWithReview(true, "Language=Russian\r\n");
    f.Open(f.verbs);
    EXPECT_EQ(f.Bar(), "Повторений ещё не было");
    f.Train(f.verbs, {u"идти", u"смотреть", u"брать", u"дать"});
    f.now.Set("2026-01-06T08:00:00Z");
    f.Open(f.verbs);
    EXPECT_EQ(f.Bar(), "Сегодня 2: verbs - due.qrv");
    f.Open(f.due);
    EXPECT_EQ(f.Bar(), "Повторение verbs.qrv");
}

TEST(Review, SwitchedOffItWritesNothing) {
    ReviewTrainer f;
    f.StartWithReview(false);
    f.Train(f.verbs, {u"идти", u"смотреть"});
    f.now.Set("2026-01-06T08:00:00Z");
    f.Open(f.verbs);
    EXPECT_FALSE(fs::exists(f.Database()));
    EXPECT_FALSE(fs::exists(f.due));
}

}  // namespace
}  // namespace qrv::test
