// Peak memory of a whole import (the file read, its table, the entries, the bases written) against the
// size of the file, across sizes and the shapes that once cost most: a file of separators, long fields,
// many columns, a KVTML list and an Anki deck. Each import runs in a child process of its own, which reports
// how far its resident memory rose above what it had at the start; the counter "multiple" is that rise over
// the input's size. The import keeps within 6 times its input and 8 MiB (measured with AddressSanitizer,
// its quarantine off: ASAN_OPTIONS=quarantine_size_mb=0; at 8 MiB every shape stays under 6 times).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "editor/import.h"
#include "support/anki_writer.h"

namespace qrv::editor {
namespace {

// A figure of /proc/self/status, in KiB.
long StatusKib(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(line.find(':') + 1));
    return 0;
}

class Accept : public ImportChoices {
public:
    explicit Accept(std::filesystem::path base) : base_(std::move(base)) {}
    std::optional<ImportOptions> DelimitedOptions(std::string_view, const ImportOptions& guess) override {
        return guess;
    }
    Columns ChooseColumns(const SourceTable&, const ColumnMapping& guess, SourceFormat) override { return {guess, {}}; }
    Destination ChooseDestination(size_t) override { return {Destination::Kind::Bases, base_}; }
    bool MayReplace(const std::vector<std::filesystem::path>&) override { return true; }

private:
    std::filesystem::path base_;
};

// The rise of the resident memory, in bytes, of an import of `bytes` run in a child process.
double ImportPeakBytes(const std::string& bytes, const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qrv-import-bench-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    std::ofstream(folder / name, std::ios::binary) << bytes;
    int pipe_[2];
    if (pipe(pipe_) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_[0]);
        const long before = StatusKib("VmRSS");
        Accept choices(folder / "out.qrv");
        const ImportOutcome outcome = Import({folder / name, false, {}}, choices);
        long rise = StatusKib("VmHWM") - before;
        if (outcome.end != ImportOutcome::End::Done) rise = -1;
        if (write(pipe_[1], &rise, sizeof rise) != sizeof rise) _exit(1);
        _exit(0);
    }
    close(pipe_[1]);
    long rise = -1;
    if (read(pipe_[0], &rise, sizeof rise) != sizeof rise) rise = -1;
    close(pipe_[0]);
    waitpid(child, nullptr, 0);
    std::filesystem::remove_all(folder);
    return rise < 0 ? -1 : static_cast<double>(rise) * 1024;
}

void Measure(benchmark::State& state, const std::function<std::string(size_t)>& make, const char* name) {
    const std::string bytes = make(static_cast<size_t>(state.range(0)) << 20);
    double peak = 0;
    for (auto _ : state) peak = ImportPeakBytes(bytes, name);
    if (peak < 0) state.SkipWithError("the import failed");
    state.counters["input MiB"] = static_cast<double>(bytes.size()) / (1 << 20);
    state.counters["peak MiB"] = peak / (1 << 20);
    state.counters["multiple"] = peak / static_cast<double>(bytes.size());
}

std::string Separators(size_t size) {
    return std::string(size, ',') + "\ncat,кошка\n";
}

std::string LongFields(size_t size) {
    std::string csv;
    while (csv.size() < size) csv += std::string(64 << 10, 'x') + ",y\ncat,кошка\n";
    return csv;
}

std::string ManyColumns(size_t size) {
    std::string row = "word";
    for (int column = 1; column < 999; ++column) row += ",c" + std::to_string(column);
    row += ",translation\n";
    std::string csv;
    while (csv.size() < size) csv += row;
    return csv;
}

std::string Words(size_t size) {
    std::string csv;
    for (size_t i = 0; csv.size() < size; ++i) csv += "w" + std::to_string(i) + ",t\n";
    return csv;
}

std::string Kvtml(size_t size) {
    std::string xml = "<?xml version=\"1.0\"?><kvtml>";
    for (size_t i = 0; xml.size() < size; ++i) xml += "<e><o>w" + std::to_string(i) + "</o><t>t</t></e>\n";
    return xml + "</kvtml>";
}

std::string AnkiDeck(size_t size) {
    test::AnkiCollection deck{{{1000, "Basic", {"Front", "Back"}}}, {}, std::nullopt};
    size_t bytes = 0;
    for (int64_t i = 1; bytes < size; ++i) {
        deck.notes.push_back({i, 1000, test::JoinFields({"<b>word " + std::to_string(i) + "</b>", "слово"})});
        bytes += 40;
    }
    return test::Zip({{"collection.anki21", test::LegacyCollection(deck), true}});
}

void BM_ImportPeak_Separators(benchmark::State& state) {
    Measure(state, Separators, "separators.csv");
}
void BM_ImportPeak_LongFields(benchmark::State& state) {
    Measure(state, LongFields, "long.csv");
}
void BM_ImportPeak_ManyColumns(benchmark::State& state) {
    Measure(state, ManyColumns, "wide.csv");
}
void BM_ImportPeak_ShortWords(benchmark::State& state) {
    Measure(state, Words, "words.csv");
}
void BM_ImportPeak_Kvtml(benchmark::State& state) {
    Measure(state, Kvtml, "list.kvtml");
}
void BM_ImportPeak_AnkiPackage(benchmark::State& state) {
    Measure(state, AnkiDeck, "deck.apkg");
}

#define QRV_SIZES ->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ImportPeak_Separators) QRV_SIZES;
BENCHMARK(BM_ImportPeak_LongFields) QRV_SIZES;
BENCHMARK(BM_ImportPeak_ManyColumns) QRV_SIZES;
BENCHMARK(BM_ImportPeak_ShortWords) QRV_SIZES;
BENCHMARK(BM_ImportPeak_Kvtml) QRV_SIZES;
BENCHMARK(BM_ImportPeak_AnkiPackage) QRV_SIZES;

}  // namespace
}  // namespace qrv::editor
