/*
 * Times the editor's main costs. These are loading a base and saving it atomically in a temporary
 * folder, guessing and reading a 100 000-row semicolon-separated export while counting progress
 * callbacks, and pushing the imported rows into an entry table as one undoable edit. FullBase and
 * SpreadsheetCsv produce the inputs. TempBase owns a fresh folder holding base.qrv for one
 * benchmark call and deletes it on destruction.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "editor/base_io.h"
#include "editor/delimited.h"
#include "editor/editor.h"
#include "editor/import.h"
#include "platform/atomic_file.h"

namespace qrv::editor {
namespace {

std::string FullBase() {
    std::string bytes;
    for (int i = 0; i < kTrainerEntries; ++i)
        bytes += "word" + std::to_string(i) + "\r\n[wɜːd]\r\nслово номер " + std::to_string(i) + "\r\n";
    return bytes;
}

std::string SpreadsheetCsv(int rows) {
    // A header row comes first, then fields separated by semicolons. Fields holding a comma or a
    // quote are quoted, with inner quotes doubled. Row 7, for example, comes out as "word,
    // 7";[wɜːd];"слово ""7""".
    std::string csv = "word;transcription;translation\r\n";
    for (int i = 0; i < rows; ++i)
        csv += "\"word, " + std::to_string(i) + "\";[wɜːd];\"слово \"\"" + std::to_string(i) + "\"\"\"\r\n";
    return csv;
}

class TempBase {
public:
    TempBase() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qrv-bench-XXXXXX").string();
        // mkdtemp fills in XXXXXX and creates the folder. The base is written here, before any
        // benchmark loop reads it.
        folder_ = mkdtemp(pattern.data());
        std::ofstream(File(), std::ios::binary) << FullBase();
    }
    ~TempBase() { std::filesystem::remove_all(folder_); }
    std::filesystem::path File() const { return folder_ / "base.qrv"; }

private:
    std::filesystem::path folder_;
};

// What Open and Save cost on a base the trainer uses whole; the save includes its fsync.
void BM_OpenAndSave300Entries(benchmark::State& state) {
    TempBase base;
    for (auto _ : state) {
        const LoadedBase loaded = LoadBaseFile(base.File());
        // The bytes saved come from the entries just loaded, turned back into cells and
        // serialized. The write's result is kept so the call cannot be optimized away.
        const auto failure = WriteFileAtomically(base.File(), SerializeBase(BaseCells(loaded.entries)));
        benchmark::DoNotOptimize(failure);
    }
}
BENCHMARK(BM_OpenAndSave300Entries)->Unit(benchmark::kMillisecond);

void BM_Open300Entries(benchmark::State& state) {
    TempBase base;
    for (auto _ : state) benchmark::DoNotOptimize(LoadBaseFile(base.File()));
}
BENCHMARK(BM_Open300Entries)->Unit(benchmark::kMicrosecond);

// Parsing and mapping a large spreadsheet export, with the progress report the dialog uses.
void BM_Import100000CsvRows(benchmark::State& state) {
    const std::string csv = SpreadsheetCsv(100000);
    // Counts callback calls across all iterations. Dividing by the iteration count at the end
    // gives the number of reports per import.
    size_t reports = 0;
    for (auto _ : state) {
        const ImportOptions options = GuessImportOptions(csv);
        const SourceTable table = ReadSource(SourceFormat::Delimited, csv, options, [&](size_t, size_t) {
            ++reports;
            // The callback always returns true and does nothing but count.
            return true;
        });
        const MappedRows result = MapRows(table, options.mapping, true);
        benchmark::DoNotOptimize(result.entries.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * csv.size()));
    state.counters["progress reports"] = static_cast<double>(reports) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Import100000CsvRows)->Unit(benchmark::kMillisecond);

// The imported rows entering the table as one undoable edit, as the window receives them.
void BM_Append100000RowsAsOneEdit(benchmark::State& state) {
    const std::string csv = SpreadsheetCsv(100000);
    const ImportOptions options = GuessImportOptions(csv);
    // The CSV is parsed and mapped once, outside the loop, so only the push into the history is
    // timed.
    const MappedRows imported = MapRows(ReadSource(SourceFormat::Delimited, csv, options), options.mapping, true);
    for (auto _ : state) {
        // A fresh table and history are made on each iteration, so every push puts the imported
        // rows into an empty table rather than into a growing one.
        EntryTable table;
        PlainHistory history(table);
        history.Push(std::make_unique<TableEdit>(u"Import", std::vector<TableEdit::Step>{{0, 0, imported.entries}}));
        benchmark::DoNotOptimize(table.Size());
    }
}
BENCHMARK(BM_Append100000RowsAsOneEdit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qrv::editor
