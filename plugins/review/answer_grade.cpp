/*
 * Turns one answered entry and the host's answer check into a review grade: a wrong answer first,
 * then a reveal, then rule matching decide.
 */
#include "review/answer_grade.h"

namespace qrv::review {

Grade GradeOf(const kit::AnsweredEntry& entry, const std::optional<TAnswerCheck>& check, bool every_right_is_good) {
    if (entry.WrongAtLeastOnce()) return Grade::Again;
    if (every_right_is_good || !check || check->EntryIndex != entry.entryIndex) return Grade::Good;
    if (check->Shown == 1) return Grade::Again;
    return check->Verdict == QRV_VERDICT_BY_RULES ? Grade::Hard : Grade::Good;
}

}  // namespace qrv::review
