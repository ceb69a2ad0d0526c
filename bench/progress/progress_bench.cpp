/*
 * Times the stages of the progress window on a large journal: reading the file, computing daily
 * figures, drawing the chart into an image, and opening the whole window offscreen. LargeJournal
 * writes the journal once per process into a temporary folder named by the process id. Every
 * benchmark reads that file, and main deletes the folder after all runs. main also fixes the clock
 * through QRV_CLOCK and creates the QApplication before any benchmark runs, because the widget and
 * painter code depends on it.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <filesystem>
#include <fstream>

#include "kit/clock.h"
#include "progress/daily_figures.h"
#include "progress/journal_file.h"
#include "progress/progress_chart.h"
#include "progress/progress_window.h"

namespace {

using namespace qrv::progress;

constexpr int kPasses = 100000;

// 100 000 passes over five years, of 40 bases, the last of them today (QRV_CLOCK): about 11 MB.
std::filesystem::path LargeJournal() {
    // The static lambda runs only on the first call, so the file is written once however many
    // benchmarks ask for it.
    static const std::filesystem::path file = [] {
        const auto folder = std::filesystem::temp_directory_path() / ("qrv-progress-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const auto path = folder / "progress.tsv";
        std::ofstream out(path, std::ios::binary);
        out << kJournalHeader;
        const auto last = *qrv::kit::ParseUtcTime("2026-12-17T09:00:00Z");
        for (int n = 0; n < kPasses; ++n) {
            // Passes are 26 minutes apart, counted back from the last one. Pass n lies 26 ×
            // (kPasses − 1 − n) minutes earlier, so pass 99 999 falls at the last time and pass 0
            // about 1 805 days before it.
            const auto at = last - std::chrono::minutes(26 * (kPasses - 1 - n));
            const std::string utc = qrv::kit::FormatUtcTime(at);
            // The timestamp is the first 19 characters of the formatted UTC time, with +00:00
            // appended.
            const JournalLine line{
                utc.substr(0, 19) + "+00:00",
                "/home/learner/.local/share/quorvel/Bases/English - Topic " + std::to_string(n % 40) + ".qrv",
                {30, 20 + n % 10, 10 - n % 10, 120, 14, 300 + n % 200,
                 n % 7 == 0 ? PassEnding::Finished : PassEnding::Done}};
            out << FormatJournalLine(line);
        }
        return path;
    }();
    return file;
}

ChartTexts Texts() {
    ChartTexts texts{QStringLiteral("Right words, % of the words answered"),
                     QStringLiteral("Words answered per day"),
                     QStringLiteral("No passes in the last 8 weeks"),
                     {}};
    // English month labels, indexed 0 to 11, fill the chart's months array.
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (size_t m = 0; m < 12; ++m) texts.months[m] = QString::fromLatin1(months[m]);
    return texts;
}

void ReadLargeJournal(benchmark::State& state) {
    const auto file = LargeJournal();
    for (auto _ : state) {
        const JournalReading reading = ReadJournal(file);
        benchmark::DoNotOptimize(reading.journal.passes.data());
        // The count is checked after each read, so a journal that lost lines is reported as an
        // error.
        if (reading.journal.passes.size() != kPasses) state.SkipWithError("not every pass was read");
    }
}
BENCHMARK(ReadLargeJournal)->Unit(benchmark::kMillisecond);

void DailyFiguresOfLargeJournal(benchmark::State& state) {
    const Journal journal = ReadJournal(LargeJournal()).journal;
    for (auto _ : state) benchmark::DoNotOptimize(DailyFigures(journal, std::nullopt, qrv::kit::Now()));
}
BENCHMARK(DailyFiguresOfLargeJournal)->Unit(benchmark::kMillisecond);

void DrawChartIntoImage(benchmark::State& state) {
    const auto days = DailyFigures(ReadJournal(LargeJournal()).journal, std::nullopt, qrv::kit::Now());
    const ChartTexts texts = Texts();
    // The image keeps one size across iterations and is filled white before each draw. The chart
    // is drawn 8 pixels inside each edge.
    QImage image(860, 400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        // The painter is made inside the loop, so it is destroyed and ends its painting before the
        // next fill.
        QPainter painter(&image);
        DrawProgressChart(painter, image.rect().adjusted(8, 8, -8, -8), days, texts);
    }
}
BENCHMARK(DrawChartIntoImage)->Unit(benchmark::kMillisecond);

// What a learner waits for: the window made on the journal, read and drawn.
void OpenWindowOnLargeJournal(benchmark::State& state) {
    const auto file = LargeJournal();
    // The same string is passed to every window, and the benchmark never reads it.
    std::string chosen;
    for (auto _ : state) {
        ProgressWindow window(u"English", file, chosen);
        window.Show();
        // Grabbing the top-level widget named progress_window renders it, so the time includes
        // painting and not just construction.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("progress_window")) benchmark::DoNotOptimize(top->grab());
    }
}
BENCHMARK(OpenWindowOnLargeJournal)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The fixed clock sets now 30 minutes after the journal's last pass at 09:00, so DailyFigures
    // and the window count that pass as today's.
    setenv("QRV_CLOCK", "2026-12-17T09:30:00Z", 1);
    // The offscreen platform is used unless the caller chose another, so the benchmark runs
    // without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Called here only for its path. If no benchmark has written the journal yet, this call writes
    // it just before the folder is removed.
    std::filesystem::remove_all(LargeJournal().parent_path());
    return 0;
}
