/*
 * Runs the real trainer through TrainerFixture on a three-entry base and feeds its notifications
 * to a PassFollower the way a plug-in receives them: TrInfo records are built by HostRecords, and
 * messages arrive as plain codes. The follower's callbacks collect pass starts, answered entries
 * and pass summaries, and the tests compare these with the answers typed.
 */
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
        // The hooks are set before OpenThroughDialog, so the notifications sent while the base
        // opens already reach the follower and count as the first start.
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
    // This differs in one letter from the base's translation, so it is judged wrong, giving the 2
    // correct and 1 incorrect words checked below.
    f.Answer(u"пес");
    f.Answer(u"лиса");
    ASSERT_EQ(f.answered.size(), 3u);
    EXPECT_EQ(f.answered[0].word, u"cat");
    EXPECT_TRUE(f.answered[0].right);
    // The second answer carries entryIndex 2.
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
    // With Repeat input on, a wrong answer keeps the entry and is not reported; only the later
    // right answer is reported, with wrongBefore set.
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
    // Reset starts a new pass, so starts reaches 2 and the earlier answer is not part of the pass
    // that ends below.
    f.Main().resetbtnClick();
    EXPECT_EQ(f.starts, 2);
    f.Answer(u"кит");
    f.Main().fintrainClick();
    // A second finish ends nothing more: only one summary is recorded.
    f.Main().fintrainClick();
    ASSERT_EQ(f.ended.size(), 1u);
    EXPECT_EQ(f.ended[0].end, PassEnd::Finished);
    EXPECT_EQ(f.ended[0].answers, 1);
    EXPECT_EQ(f.ended[0].figures.incorrectWords, 1);
    EXPECT_EQ(f.ended[0].figures.correctWords, 0);
}

}  // namespace
}  // namespace qrv::kit
