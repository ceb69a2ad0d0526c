#pragma once
#include <optional>

#include "kit/pass_follower.h"
#include "review/fsrs.h"
#include "u_plug_info.h"

namespace qrv::review {

// The grade an answered entry gets: Good for the translation typed as the base writes it, Hard for an answer
// right only through an answer rule (letter case, accents, blanks, an alternative), Again for one typed after
// "Show" revealed the entry's translation, and for a wrong answer, also one "Repeat input" kept before a
// right one. With `every_right_is_good`, or where the host cannot tell how it took the answer (`check`
// missing, or of another entry), every right answer is Good.
Grade GradeOf(const kit::AnsweredEntry& entry, const std::optional<TAnswerCheck>& check, bool every_right_is_good);

}  // namespace qrv::review
