#include "app/main_form.h"

#include "platform/program_files.h"

namespace qrv {

namespace {

constexpr const char* kSection = "Overall statistics";
constexpr const char* kKeys[] = {"Words in base", "Correct words", "Incorrect words", "Correct letters",
                                 "Incorrect letters"};

// Totals wrap like the 32-bit counters they add up, instead of overflowing.
int32_t WrappingSum(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t WrappingDifference(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

std::array<int32_t, 4> AsArray(const SessionCounters& c) {
    return {c.CorrectWords, c.IncorrectWords, c.CorrectLetters, c.IncorrectLetters};
}

}  // namespace

// The file is read once a run: later it holds this run's figures too, and reading it back would count
// them again. The baseline kept in memory stays true across applies and switching the option off and on.
void Tf_main::OpenOverallStats() {
    if (OverallStatsIni) return;
    OverallStatsIni = std::make_unique<IniFile>(env_.programFolder / kOverallStatsFile);
    for (size_t i = 0; i < OverallBaseline.size(); ++i)
        OverallBaseline[i] = OverallStatsIni->ReadInteger(kSection, kKeys[i], OverallBaseline[i]);
}

// Answers count while the option is on: switching it off settles what was counted, switching it on
// counts from the answers given by then.
void Tf_main::KeepOverallStats(bool on) {
    if (on == OverallKept) return;
    if (!on) SettleOverallStats();
    OverallCounted = Counters;
    OverallKept = on;
}

void Tf_main::SettleOverallStats() {
    if (OverallKept) OverallBaseline = OverallTotals();
    OverallCounted = Counters;
}

// Before the session's counters start again from zero, what they hold moves into the baseline.
void Tf_main::FoldSessionIntoOverall() {
    SettleOverallStats();
    OverallCounted = {};
}

// Every pass started adds the base's size once.
void Tf_main::CountOverallPass() {
    if (OverallKept) OverallBaseline[0] = WrappingSum(OverallBaseline[0], WordCountN());
}

std::array<int32_t, 5> Tf_main::OverallTotals() const {
    std::array<int32_t, 5> totals = OverallBaseline;
    const auto now = AsArray(Counters), counted = AsArray(OverallCounted);
    for (size_t i = 0; i < now.size(); ++i)
        totals[i + 1] = WrappingSum(totals[i + 1], WrappingDifference(now[i], counted[i]));
    return totals;
}

void Tf_main::Timer8Timer() {
    if (!OverallStatsIni) return;
    const auto totals = OverallTotals();
    try {
        for (size_t i = 0; i < totals.size(); ++i) OverallStatsIni->WriteInteger(kSection, kKeys[i], totals[i]);
    } catch (const IniWriteError&) {
        // One box, not ten a second: the writer stops until the option is applied again.
        Timer8.SetEnabled(false);
        throw;
    }
}

}  // namespace qrv
