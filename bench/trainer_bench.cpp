#include <benchmark/benchmark.h>

#include <fstream>

#include "app/main_form.h"

namespace qrv {
namespace {

class SilentShell : public Shell {
public:
    void MessageBox(const std::string&, BoxIcon) override {}
    std::optional<std::u16string> OpenFileDialog(const std::filesystem::path&, const std::u16string&) override {
        return std::nullopt;
    }
    int PopupMenu(const std::vector<std::optional<std::u16string>>&, ScreenPoint) override { return -1; }
    void ClearClipboard() override {}
    void SetClipboardText(const std::string&) override {}
    void OpenUrl(const std::string&) override {}
    bool StartProgram(const std::filesystem::path&) override { return false; }
    void Wait(int) override {}
    bool Connected() override { return false; }
    void HttpGetAsync(const HttpRequest&, HttpCompletion) override {}
    void EndProgram() override {}
};

std::filesystem::path WriteBase(int entries) {
    const auto path = std::filesystem::temp_directory_path() / "quorvel-bench.qrv";
    std::ofstream file(path, std::ios::binary);
    for (int i = 0; i < entries; ++i)
        file << "сельское хозяйство " << i << "\r\n[ˈæɡrɪkʌltʃə]\r\nagriculture " << i << "\r\n";
    return path;
}

struct Trainer {
    SilentShell shell;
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
