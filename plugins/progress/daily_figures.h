#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "progress/journal_file.h"

namespace qrv::progress {

// What a learner did on one local calendar day: the words of the passes that ended that day.
struct DayFigures {
    kit::Seconds start;           // local midnight
    int monthDay = 0, month = 0;  // its local date, from 1
    int64_t correctWords = 0, incorrectWords = 0;
    int passes = 0;

    int64_t WordsAnswered() const { return correctWords + incorrectWords; }
    // Right words in percent of the words answered; nothing on a day without answers.
    std::optional<double> Accuracy() const;
};

inline constexpr int kChartDays = 8 * 7;

// The last `days` local days up to and including today, oldest first, of one base's passes or of all
// (no base). A pass counts on the local day its end falls on in the time zone (TZ) of now, wherever
// the clock that wrote it stood.
std::vector<DayFigures> DailyFigures(const Journal& journal, std::optional<uint32_t> base, kit::Seconds now,
                                     int days = kChartDays);

// The words axis: a round step (1, 2 or 5 times a power of ten) that reaches the most words of a day in
// at most four steps, and the top of the axis, a whole number of steps.
struct WordsAxis {
    int64_t step = 1, top = 1;
};
WordsAxis WordsAxisFor(int64_t mostWords);

}  // namespace qrv::progress
