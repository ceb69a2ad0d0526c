#include "kit/pass_follower.h"

#include <gtest/gtest.h>

#include "plugin_host/host_records.h"
#include "support/trainer_fixture.h"

namespace qrv::kit {
namespace {

// The real trainer, its entry states and notifications handed to a follower as a plug-in receives them.
struct FollowedTrainer : test::TrainerFixture {
    explicit FollowedTrainer(const std::string& overrides = "") {
        base = WriteBase("pets.qrv", {{"cat", "[kæt]", "кот"}, {"dog", "[dɒɡ]", "пёс"}, {"fox", "[fɒks]", "лиса"}});
        StartQuietly(overrides);
        Main().Plugins.onTrInfo = [this](const TrInfo& info) { follower.OnTrInfo(records.FillTrInfo(info)); };
        Main().Plugins.onMessage = [this](int32_t code) { follower.OnMessage(code); };
        follower.onPassStarted = [this](const std::u16string&) { ++starts; };
        follower.onAnswered = [this](const AnsweredEntry& entry) { answered.push_back(entry); };
        follower.onPassEnded = [this](const PassSummary& summary) { ended.push_back(summary); };
        OpenThroughDialog(base);
    }
    std::filesystem::path base;
    HostRecords records;
    PassFollower follower;
    int starts = 0;
    std::vector<AnsweredEntry> answered;
    std::vector<PassSummary> ended;
};

TEST(PassFollower, FollowsEachAnswerOfAPassToItsEnd) {
    FollowedTrainer f;
    f.Answer(u"кот");
    f.Answer(u"пес");
    f.Answer(u"лиса");
    ASSERT_EQ(f.answered.size(), 3u);
    EXPECT_EQ(f.answered[0].word, u"cat");
    EXPECT_TRUE(f.answered[0].right);
    EXPECT_EQ(f.answered[1].entryIndex, 2);
    EXPECT_EQ(f.answered[1].answer, u"пес");
    EXPECT_TRUE(f.answered[1].WrongAtLeastOnce());
    EXPECT_FALSE(f.answered[2].WrongAtLeastOnce());
    ASSERT_EQ(f.ended.size(), 1u);
    EXPECT_EQ(f.ended[0].end, PassEnd::Done);
    EXPECT_EQ(f.ended[0].answers, 3);
    EXPECT_EQ(f.ended[0].basePath, f.base.u16string());
    EXPECT_EQ(f.ended[0].figures.correctWords, 2);
    EXPECT_EQ(f.ended[0].figures.incorrectWords, 1);
    EXPECT_EQ(f.starts, 1);
}

// "Repeat input" keeps the entry after a wrong answer and reports nothing of it: the counters tell.
TEST(PassFollower, WrongAnswersThatRepeatInputKeptCountAsWrongAtLeastOnce) {
    FollowedTrainer f("Repeat input=1\r\n");
    f.Answer(u"кит");
    f.Answer(u"кот");
    f.Answer(u"пёсик");  // every letter right, but too long
    f.Answer(u"пёс");
    f.Answer(u"лиса");
    ASSERT_EQ(f.answered.size(), 3u);
    EXPECT_TRUE(f.answered[0].right);
    EXPECT_TRUE(f.answered[0].wrongBefore);
    EXPECT_TRUE(f.answered[1].wrongBefore);
    EXPECT_FALSE(f.answered[2].WrongAtLeastOnce());
}

TEST(PassFollower, FinishingEndsThePassOnceWithItsFiguresAndResetStartsAnother) {
    FollowedTrainer f;
    f.Answer(u"кот");
    f.Main().resetbtnClick();
    EXPECT_EQ(f.starts, 2);
    f.Answer(u"кит");
    f.Main().fintrainClick();
    f.Main().fintrainClick();
    ASSERT_EQ(f.ended.size(), 1u);
    EXPECT_EQ(f.ended[0].end, PassEnd::Finished);
    EXPECT_EQ(f.ended[0].answers, 1);
    EXPECT_EQ(f.ended[0].figures.incorrectWords, 1);
    EXPECT_EQ(f.ended[0].figures.correctWords, 0);
}

// A restart keeps what was typed when the answer field held text; the base is not read again, and no entry
// state tells of the new pass before its first answer.
TEST(PassFollower, ARestartWithTextTypedStartsAPassAfresh) {
    FollowedTrainer f;
    f.Answer(u"кит");
    f.Main().iword.SetText(u"п");
    f.Main().resetbtnClick();
    EXPECT_EQ(f.starts, 2);
    f.Answer(u"кот");
    ASSERT_EQ(f.answered.size(), 2u);
    EXPECT_EQ(f.answered[1].entryIndex, 1);
    EXPECT_FALSE(f.answered[1].WrongAtLeastOnce());
}

// Going backward, the entry state after the answer to entry 2 names the last entry with its stored answer
// (the position equals the count then): the follower tells the entry that was answered.
TEST(PassFollower, TrainingFromTheEndTellsEachEntryAnswered) {
    struct Case {
        const char* name;
        std::string overrides;
        std::vector<std::u16string> answers;
        std::vector<bool> wrong;  // entries 3, 2, 1
    };
    const Case cases[] = {
        {"wrong answer to entry 2", "Training from the end=1\r\n", {u"лиса", u"пес", u"кот"}, {false, true, false}},
        {"only entry 3 wrong", "Training from the end=1\r\n", {u"лис", u"пёс", u"кот"}, {true, false, false}},
        {"entry 2 too long, then right, under Repeat input",
         "Training from the end=1\r\nRepeat input=1\r\n",
         {u"лиса", u"пёсик", u"пёс", u"кот"},
         {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FollowedTrainer f(c.overrides);
        for (const auto& answer : c.answers) f.Answer(answer);
        ASSERT_EQ(f.answered.size(), 3u);
        const std::u16string words[] = {u"fox", u"dog", u"cat"};
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(f.answered[n].entryIndex, 3 - n);
            EXPECT_EQ(f.answered[n].word, words[n]);
            EXPECT_EQ(f.answered[n].WrongAtLeastOnce(), c.wrong[n]) << n;
        }
        EXPECT_EQ(f.answered[1].translation, u"пёс");
        EXPECT_EQ(f.ended.size(), 1u);
    }
}

}  // namespace
}  // namespace qrv::kit
