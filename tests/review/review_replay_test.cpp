/*
 * Runs RunReviewReplay and RunReviewFit on in-memory streams, and runs the built program through a
 * shell, to check the tab-separated log format, the message and exit status for each kind of bad
 * line, the line of fitted weights, and failures to read the input or write the results. Replay
 * keeps a state for each card name and answers each line in log order. A bad line is named and
 * skipped, and any bad line gives status 1 with no results written, even for the good lines. Fit
 * reads the whole log and writes 21 weights, or the defaults with a reason when there are too few
 * counted answers.
 */
#include "review_replay.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace qrv::review {
namespace {

// Exit status and the text of both output streams from one run.
struct ReplayRun {
    int status;
    std::string out;
    std::string errors;
};

// The log is the input stream; status 0 means every line was answered.
ReplayRun Replay(const std::string& log) {
    std::istringstream in(log);
    std::ostringstream out, errors;
    const int status = RunReviewReplay(in, out, errors);
    return {status, out.str(), errors.str()};
}

ReplayRun Fit(const std::string& log) {
    std::istringstream in(log);
    std::ostringstream out, errors;
    const int status = RunReviewFit(in, out, errors);
    return {status, out.str(), errors.str()};
}

// Each card answered Good, then Again a day later, then Good the day after: two counted answers a card.
std::string CardsAnsweredOverThreeDays(int cards) {
    std::string log;
    for (int day = 1; day <= 3; ++day)
        for (int c = 0; c < cards; ++c)
            log += "word " + std::to_string(c) + "\t2024-03-0" + std::to_string(day) + "T10:00:00Z\t" +
                   (day == 2 && c % 3 == 0 ? "1" : "3") + "\n";
    return log;
}

TEST(ReviewReplay, AnswersEachReviewInTheOrderOfTheLogWithCardsInterleaved) {
    // Cards are kept apart by name in either script, and a CRLF ending is accepted. The second
    // "дом" line has the same time as its first, so it is a same-day answer. Each output line
    // gives card, stability and difficulty to six decimals, interval and due.
    const ReplayRun run = Replay(
        "house\t2024-03-01T18:05:09Z\t3\n"
        "дом\t2024-03-01T18:06:00Z\t1\r\n"
        "house\t2024-03-04T18:05:09Z\t3\n"
        "дом\t2024-03-01T18:06:00Z\t4\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.out,
              "house\t2.306500\t2.118104\t3\t2024-03-04T18:05:09Z\n"
              "дом\t0.212000\t6.413300\t1\t2024-03-02T18:06:00Z\n"
              "house\t13.826903\t2.111214\t14\t2024-03-18T18:05:09Z\n"
              "дом\t0.212000\t5.200020\t4\t2024-03-05T18:06:00Z\n");
    // An empty log succeeds with no output.
    EXPECT_EQ(Replay("").status, 0);
}

TEST(ReviewReplay, BadLinesAreNamedAndNothingIsAnswered) {
    const std::string good = "a\t2024-03-01T18:05:09Z\t3\n";
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {"a\t2024-03-01T18:05:09Z\n",
         "line 2: expected 3 fields separated by tabs (card, reviewed_at, grade), found 2"},
        {"a\t2024-03-05T18:05:09Z\t3\tx\n",
         "line 2: expected 3 fields separated by tabs (card, reviewed_at, grade), found 4"},
        {"\n", "line 2: expected 3 fields separated by tabs (card, reviewed_at, grade), found 1"},
        {"\t2024-03-05T18:05:09Z\t3\n", "line 2: the card is empty"},
        {"a\t2024-03-05 18:05:09\t3\n",
         "line 2: the time \"2024-03-05 18:05:09\" is not a UTC time like 2024-03-01T18:05:09Z"},
        {"a\t2023-02-29T00:00:00Z\t3\n",
         "line 2: the time \"2023-02-29T00:00:00Z\" is not a UTC time like 2024-03-01T18:05:09Z"},
        {"a\t2024-03-05T18:05:09Z\t0\n", "line 2: the grade \"0\" is not 1, 2, 3 or 4"},
        {"a\t2024-03-05T18:05:09Z\t5\n", "line 2: the grade \"5\" is not 1, 2, 3 or 4"},
        {"a\t2024-03-05T18:05:09Z\t3 \n", "line 2: the grade \"3 \" is not 1, 2, 3 or 4"},
        {"a\t2024-03-05T18:05:09Z\t\n", "line 2: the grade \"\" is not 1, 2, 3 or 4"},
        {"a\t2024-03-05T18:05:09Z\t" + std::string(50, '9') + "\n",
         "line 2: the grade \"" + std::string(40, '9') + "...\" is not 1, 2, 3 or 4"},
        {"a\t2024-03-01T18:05:08Z\t3\n",
         "line 2: the time 2024-03-01T18:05:08Z is earlier than the card's review on line 1 (2024-03-01T18:05:09Z)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ReplayRun run = Replay(good + c.line + "b\t2024-03-01T18:05:09Z\t3\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, c.message + "\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(ReviewReplay, EveryBadLineIsNamedAndTheCardGoesOnFromItsLastGoodReview) {
    const ReplayRun run = Replay(
        "a\t2024-03-05T10:00:00Z\t3\n"
        "a\t2024-03-04T10:00:00Z\t3\n"
        "a\t2024-03-06T10:00:00Z\t9\n"
        "a\t2024-03-05T09:00:00Z\t3\n"
        "a\t2024-03-05T10:00:00Z\t3\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "line 2: the time 2024-03-04T10:00:00Z is earlier than the card's review on line 1 "
              "(2024-03-05T10:00:00Z)\n"
              "line 3: the grade \"9\" is not 1, 2, 3 or 4\n"
              "line 4: the time 2024-03-05T09:00:00Z is earlier than the card's review on line 1 "
              "(2024-03-05T10:00:00Z)\n");
}

// A line is never held whole past the longest a review can be: a longer one is a bad line of its own.
TEST(ReviewReplay, ALineLongerThan4KiBIsABadLine) {
    const std::string tail = "\t2024-03-01T18:05:09Z\t3";
    // A line of exactly kLongestReviewLine bytes is accepted with or without a newline. The
    // one-byte prefix in the third run makes it one byte too long, and the short lines around it
    // stay good, so reading resumes at the next line.
    const std::string longest = std::string(kLongestReviewLine - tail.size(), 'a') + tail;
    EXPECT_EQ(Replay(longest + "\n").status, 0);
    EXPECT_EQ(Replay(longest).status, 0);
    const ReplayRun run = Replay("b" + tail + "\nb" + longest + "\nc" + tail + "\nd" + longest);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "line 2: longer than 4096 bytes\nline 4: longer than 4096 bytes\n");
}

// The program's own input: a folder cannot be read, and says so.
TEST(ReviewReplay, InputThatCannotBeReadIsAnErrorOfTheProgram) {
    // Redirecting standard input from a folder makes the first read fail; the program names the
    // last line read, 0 here, and exits with 1. The single quotes keep a path with spaces as one
    // word.
    const std::string errors = ::testing::TempDir() + "replay_errors.txt";
    const int status =
        std::system(("'" QRV_REVIEW_REPLAY "' < '" + ::testing::TempDir() + "' 2> '" + errors + "'").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream said(errors);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(said), {}), "the input cannot be read after line 0\n");
}

TEST(ReviewReplay, FitWritesTheTwentyOneWeightsOnOneLine) {
    // 40 cards give 80 counted answers, enough to fit, so the result must differ from the
    // defaults. Numbers are separated by ", " and have four decimals, and only the last carries
    // the newline.
    const ReplayRun run = Fit(CardsAnsweredOverThreeDays(40));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    ASSERT_TRUE(run.out.ends_with("\n"));
    std::istringstream line(run.out);
    std::vector<std::string> numbers;
    for (std::string number; std::getline(line, number, ',');) numbers.push_back(number);
    ASSERT_EQ(numbers.size(), 21u);
    for (size_t i = 0; i < numbers.size(); ++i) {
        SCOPED_TRACE(numbers[i]);
        EXPECT_TRUE(std::regex_match(numbers[i], std::regex(i == 0 ? "\\d+\\.\\d{4}" : " \\d+\\.\\d{4}\n?")));
    }
    EXPECT_NE(run.out, FormatWeights(kDefaultWeights) + "\n");
}

TEST(ReviewReplay, FitWithTooFewAnswersWritesTheDefaultsAndSaysWhy) {
    // With 3 cards only the day-2 and day-3 answers count, as each has an answer a day before: 6,
    // under the 8 needed. The defaults are still written with status 0.
    const ReplayRun run = Fit(CardsAnsweredOverThreeDays(3));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "0.2120, 1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.0010, 1.8722, 0.1666, 0.7960, 1.4835, "
              "0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542\n");
    EXPECT_EQ(run.errors,
              "only 6 answers a day or more after the card's answer before, fewer than 8: the default weights\n");
}

TEST(ReviewReplay, FitOfALogWithABadLineNamesItAndWritesNothing) {
    const ReplayRun run = Fit(CardsAnsweredOverThreeDays(40) + "word 1\t2024-03-01T10:00:00Z\t3\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "line 121: the time 2024-03-01T10:00:00Z is earlier than the card's review on line 82 "
              "(2024-03-03T10:00:00Z)\n");
    EXPECT_EQ(run.out, "");
}

TEST(ReviewReplay, AnUnknownArgumentGetsTheUsage) {
    const std::string errors = ::testing::TempDir() + "replay_usage.txt";
    // "--fits" is not "--fit", so the program exits with 2 and prints the usage on standard error.
    const int status = std::system(("'" QRV_REVIEW_REPLAY "' --fits < /dev/null 2> '" + errors + "'").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream said(errors);
    EXPECT_TRUE(
        std::string(std::istreambuf_iterator<char>(said), {}).starts_with("usage: qrv_review_replay [--fit] < LOG\n"));
}

TEST(ReviewReplay, AFailedWriteIsAnError) {
    std::istringstream in("a\t2024-03-01T18:05:09Z\t3\n");
    std::ostringstream out, errors;
    // Setting badbit makes every write to the output fail, and the run must report that and return
    // 1.
    out.setstate(std::ios::badbit);
    EXPECT_EQ(RunReviewReplay(in, out, errors), 1);
    EXPECT_EQ(errors.str(), "the results could not be written\n");
}

}  // namespace
}  // namespace qrv::review
