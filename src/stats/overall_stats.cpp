#include "app/main_form.h"

namespace qrv {

namespace {

constexpr const char* kSection = "Overall statistics";
constexpr const char* kKeys[] = {"Words in base", "Correct words", "Incorrect words", "Correct letters",
                                 "Incorrect letters"};

// Totals wrap like the 32-bit counters they add up, instead of overflowing.
int32_t WrappingSum(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

void Tf_main::OpenOverallStats() {
    OverallStatsIni = std::make_unique<IniFile>(env_.programFolder / "ovstats.ini");
    for (size_t i = 0; i < OverallBaseline.size(); ++i)
        OverallBaseline[i] = OverallStatsIni->ReadInteger(kSection, kKeys[i], OverallBaseline[i]);
}

void Tf_main::Timer8Timer() {
    if (!OverallStatsIni) return;
    const int32_t current[] = {WordCountN(), Counters.CorrectWords, Counters.IncorrectWords, Counters.CorrectLetters,
                               Counters.IncorrectLetters};
    try {
        for (size_t i = 0; i < OverallBaseline.size(); ++i)
            OverallStatsIni->WriteInteger(kSection, kKeys[i], WrappingSum(OverallBaseline[i], current[i]));
    } catch (const IniWriteError&) {
        // One box, not ten a second: the writer stops until the option is applied again.
        Timer8.SetEnabled(false);
        throw;
    }
}

}  // namespace qrv
