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

}  // namespace
}  // namespace qrv
