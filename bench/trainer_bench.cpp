#include <benchmark/benchmark.h>

#include <fstream>

#include "app/main_form.h"

namespace qrv {
namespace {

std::filesystem::path WriteBase(int entries) {
    const auto path = std::filesystem::temp_directory_path() / "quorvel-bench.qrv";
    std::ofstream file(path, std::ios::binary);
    for (int i = 0; i < entries; ++i)
        file << "сельское хозяйство " << i << "\r\n[ˈæɡrɪkʌltʃə]\r\nagriculture " << i << "\r\n";
    return path;
}

struct Trainer {
    NullShell shell;
    ManualClock clock;
    Tf_main main{ProgramEnvironment{std::filesystem::temp_directory_path(), shell, clock}};
};

// The whole opening of a full base: reading, decoding, counting, starting the session.
void OpenFullBase(benchmark::State& state) {
    Trainer trainer;
    trainer.main.BaseFileName = WriteBase(300).string();
    for (auto _ : state) {
        trainer.main.openbase();
        benchmark::DoNotOptimize(trainer.main.CurrentIndex);
    }
}
BENCHMARK(OpenFullBase);

// One wrong answer through the whole check; "Repeat input" keeps the pass on the same entry.
void CheckWrongAnswer(benchmark::State& state) {
    Trainer trainer;
    trainer.main.BaseFileName = WriteBase(300).string();
    trainer.main.openbase();
    trainer.main.reinput.checked = true;
    for (auto _ : state) {
        trainer.main.iword.SetText(u"agriculturr 0");
        trainer.main.CheckAnswer();
    }
}
BENCHMARK(CheckWrongAnswer);

// The same while a screen reader listens: the twenty cells named, the verdict and its letters said.
void CheckWrongAnswerForAScreenReader(benchmark::State& state) {
    Trainer trainer;
    trainer.main.BaseFileName = WriteBase(300).string();
    trainer.main.openbase();
    trainer.main.reinput.checked = true;
    trainer.main.SetScreenReaderListening(true);
    for (auto _ : state) {
        trainer.main.iword.SetText(u"agriculturr 0");
        trainer.main.CheckAnswer();
    }
}
BENCHMARK(CheckWrongAnswerForAScreenReader);

// The same check with every answer rule on: a 20-letter answer against a translation of three alternatives,
// wrong, so the verdict tries all four forms and the cells pick the nearest.
void CheckWrongAnswerUnderEveryRule(benchmark::State& state) {
    Trainer trainer;
    const auto path = std::filesystem::temp_directory_path() / "quorvel-bench-rules.qrv";
    std::ofstream(path, std::ios::binary)
        << "agricultural\r\n[ˌæɡrɪˈkʌltʃərəl]\r\nаграрный; Сельскохозяйственный; земледельческий\r\n";
    trainer.main.BaseFileName = path.string();
    trainer.main.openbase();
    trainer.main.reinput.checked = true;
    for (Control* rule :
         {&trainer.main.igncase, &trainer.main.ignaccents, &trainer.main.ignblanks, &trainer.main.alternatives})
        rule->checked = true;
    for (auto _ : state) {
        trainer.main.iword.SetText(u" сельскохозяйствeнный ");  // 20 letters once trimmed, a Latin "e" among them
        trainer.main.CheckAnswer();
    }
}
BENCHMARK(CheckWrongAnswerUnderEveryRule);

}  // namespace
}  // namespace qrv
