/*
 * Checks GradeOf, which turns an answered entry and the host's optional check of that answer into
 * a review grade, both with and without the switch that grades every right answer Good.
 */
#include "review/answer_grade.h"

#include <gtest/gtest.h>

namespace qrv::review {
namespace {

TEST(AnswerGrade, FollowsHowTheHostTookTheAnswerOfThatEntry) {
    // Builds a check for the given entry index and verdict, with the shown flag stored as 0 or 1.
    const auto check = [](int32_t entry, int32_t verdict, bool shown) {
        return std::optional<TAnswerCheck>(TAnswerCheck{entry, verdict, static_cast<uint8_t>(shown ? 1 : 0), {}});
    };
    const std::optional<TAnswerCheck> olderHost;
    const struct {
        const char* name;
        bool right, wrongBefore;
        std::optional<TAnswerCheck> check;
        Grade graded, everyRightGood;
    } cases[] = {
        {"exact", true, false, check(4, QRV_VERDICT_EXACT, false), Grade::Good, Grade::Good},
        {"by the rules", true, false, check(4, QRV_VERDICT_BY_RULES, false), Grade::Hard, Grade::Good},
        {"exact after Show", true, false, check(4, QRV_VERDICT_EXACT, true), Grade::Again, Grade::Good},
        {"by the rules after Show", true, false, check(4, QRV_VERDICT_BY_RULES, true), Grade::Again, Grade::Good},
        {"wrong", false, false, check(4, QRV_VERDICT_WRONG, false), Grade::Again, Grade::Again},
        {"right after a wrong one kept", true, true, check(4, QRV_VERDICT_EXACT, false), Grade::Again, Grade::Again},
        {"a host older than 1.3", true, false, olderHost, Grade::Good, Grade::Good},
        {"wrong, a host older than 1.3", false, false, olderHost, Grade::Again, Grade::Again},
        {"the check of another entry", true, false, check(5, QRV_VERDICT_BY_RULES, true), Grade::Good, Grade::Good},
        {"a verdict of a later host", true, false, check(4, 7, false), Grade::Good, Grade::Good},
    };
    // Each case's entry has index 4, so only a check naming entry 4 counts. Exact gives Good, by
    // the rules Hard, anything after Show Again, and a wrong answer, or a right one after a wrong
    // one was kept, gives Again. With no check, another entry's check or an unknown verdict, only
    // right or wrong decides the grade.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::AnsweredEntry entry;
        entry.entryIndex = 4;
        entry.right = c.right;
        entry.wrongBefore = c.wrongBefore;
        EXPECT_EQ(GradeOf(entry, c.check, false), c.graded);
        // With the switch on, every right answer without a wrong one before it is Good.
        EXPECT_EQ(GradeOf(entry, c.check, true), c.everyRightGood);
    }
}

}  // namespace
}  // namespace qrv::review
