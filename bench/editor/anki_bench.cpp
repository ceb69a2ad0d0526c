/*
 * Times reading Anki packages of 20 000 two-field notes through the editor's importer, and
 * compares it with the same work done by the external unzip and sqlite3 programs.
 * TwentyThousandNotes builds one deck with a single Basic note type. LegacyPackage zips that deck
 * once as collection.anki21 and keeps it for the whole process. The newest-layout case builds a
 * zstd-compressed collection.anki21b in each benchmark call. Each import benchmark checks the row
 * or entry count against kNotes and marks the run as failed when it differs.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/anki_package.h"
#include "editor/import.h"
#include "editor/source_table.h"
#include "support/anki_writer.h"

namespace qrv::editor {
namespace {

constexpr int kNotes = 20000;

test::AnkiCollection TwentyThousandNotes() {
    // Every note below carries 1000, the same value given as this note type's first figure. Its
    // fields are Front and Back.
    test::AnkiCollection deck{{{1000, "Basic", {"Front", "Back"}}}, {}, std::nullopt};
    for (int i = 1; i <= kNotes; ++i) {
        const std::string n = std::to_string(i);
        // Note ids start one above 1700000000000, so each is unique. The fields hold bold markup,
        // a line break, an entity and a sound tag, which the import has to turn into text.
        deck.notes.push_back(
            {1700000000000 + i, 1000,
             test::JoinFields({"<b>word " + n + "</b>", "слово " + n + "<br>&nbsp;[sound:w" + n + ".mp3]"})});
    }
    return deck;
}

const std::string& LegacyPackage() {
    // Built on first use and then shared by the legacy read, the full import and the
    // external-program benchmarks, so zipping never falls inside a timed loop.
    static const std::string package =
        test::Zip({{"collection.anki21", test::LegacyCollection(TwentyThousandNotes())}});
    return package;
}

// The import's own reading: unzip, open in memory, select, split into fields, HTML to text.
void BM_ReadAnkiPackage20000Notes(benchmark::State& state) {
    const std::string& package = LegacyPackage();
    for (auto _ : state) {
        const SourceTable read = ReadAnkiPackage(package);
        // SkipWithError marks the benchmark as failed and ends the loop at its next check, so a
        // partial read shows up as an error instead of as a fast time.
        if (read.RowCount() != kNotes) state.SkipWithError("not every note was read");
        benchmark::DoNotOptimize(read.Cell(0, 0).data());
    }
}
BENCHMARK(BM_ReadAnkiPackage20000Notes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAnkiPackage20000NotesNewestLayout(benchmark::State& state) {
    // Unlike LegacyPackage, this package is built anew on each call of the benchmark function,
    // though still outside the timed loop.
    const std::string package =
        test::Zip({{"collection.anki21b", test::Zstd(test::Schema18Collection(TwentyThousandNotes())), true}});
    for (auto _ : state) {
        const SourceTable read = ReadAnkiPackage(package);
        if (read.RowCount() != kNotes) state.SkipWithError("not every note was read");
        benchmark::DoNotOptimize(read.Cell(0, 0).data());
    }
}
BENCHMARK(BM_ReadAnkiPackage20000NotesNewestLayout)->Unit(benchmark::kMillisecond)->UseRealTime();

// What an import of the deck does in all: the package read, the entries made.
void BM_ImportAnkiPackage20000Notes(benchmark::State& state) {
    const std::string& package = LegacyPackage();
    for (auto _ : state) {
        const SourceTable table = ReadSource(SourceFormat::AnkiPackage, package, {});
        const MappedRows entries = MapRows(table, table.mapping, false);
        if (entries.entries.size() != kNotes) state.SkipWithError("not every note was imported");
        benchmark::DoNotOptimize(entries.entries.data());
    }
}
BENCHMARK(BM_ImportAnkiPackage20000Notes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: the same package unzipped by unzip and its notes selected by the sqlite3 program.
void BM_UnzipAndSqlite3Program20000Notes(benchmark::State& state) {
    // mkdtemp replaces the trailing XXXXXX with a unique name and creates the folder, so
    // concurrent runs do not share files.
    std::string pattern = (std::filesystem::temp_directory_path() / "qrv-anki-bench-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    std::ofstream(folder / "deck.apkg", std::ios::binary) << LegacyPackage();
    // The shell runs this command on each iteration, so the time includes starting both programs.
    // The -o lets unzip overwrite the collection extracted by the previous iteration.
    const std::string command = "cd '" + folder.string() +
                                "' && unzip -o -q deck.apkg collection.anki21 && "
                                "sqlite3 collection.anki21 'select flds from notes' >/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("unzip or sqlite3 failed");
    // The folder is removed only after every iteration, since each run reuses the deck.apkg
    // written once above.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_UnzipAndSqlite3Program20000Notes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qrv::editor
