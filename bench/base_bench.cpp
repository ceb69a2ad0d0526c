/*
 * Times the reading of a base's text and the letter-by-letter comparison of an answer with its
 * translation, using Google Benchmark. The two reading cases both run ReadBaseEntries and
 * CountBaseLines over the same bytes. One input is a base of three-line entries, one for each
 * slot. The other is a single 10 MiB line. The comparison case checks an answer that differs from
 * its translation in one letter.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/text.h"
#include "training/base_file.h"
#include "training/letter_compare.h"

namespace qrv {
namespace {

// A full base of Cyrillic words, IPA transcriptions and English translations, as a user would load.
std::string FullBase() {
    std::string data;
    // Each slot gets three CRLF-ended lines: word, transcription and translation. The slot number
    // is appended to the word and the translation, so no two entries are alike.
    for (int k = 1; k <= BaseLists::kSlots; ++k) {
        const std::string n = std::to_string(k);
        data += "\xD0\xBF\xD0\xBB\xD0\xB5\xD0\xBC\xD1\x8F\xD0\xBD\xD0\xBD\xD0\xB8\xD0\xBA " + n + "\r\n";  // племянник
        data += "[pl\xCA\xB2\xC9\xAA\xCB\x88m\xCA\xB2\xC3\xA6n\xCA\xB2\xCB\x90\xC9\xAAk]\r\n";  // [plʲɪˈmʲænʲːɪk]
        data += "nephew " + n + "\r\n";
    }
    return data;
}

void BM_ReadFullBase(benchmark::State& state) {
    const std::string data = FullBase();
    BaseLists lists;
    for (auto _ : state) {
        const BaseReadResult result = ReadBaseEntries(data, lists);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(CountBaseLines(data));
    }
    // Bytes processed is iterations times the input size, so the report gives throughput in bytes
    // per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_ReadFullBase);

void BM_ReadTenMegabyteLine(benchmark::State& state) {
    // A single 10 MiB line with no line break at all, so the reader finds no end of line before
    // the input runs out.
    const std::string data(10 * 1024 * 1024, 'x');
    BaseLists lists;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadBaseEntries(data, lists));
        benchmark::DoNotOptimize(CountBaseLines(data));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_ReadTenMegabyteLine)->Unit(benchmark::kMillisecond);

void BM_CompareWrongCyrillicAnswer(benchmark::State& state) {
    const std::u16string translation = U16("сельскохозяйственный");  // 20 letters
    const std::u16string answer = U16("сельскохазяйственный");
    for (auto _ : state) benchmark::DoNotOptimize(CompareLetters(answer, translation));
}
BENCHMARK(BM_CompareWrongCyrillicAnswer);

}  // namespace
}  // namespace qrv
