// libFuzzer target: any bytes read as a base never crash, and reading only the start that decides the base
// (as the loader does with a large file) gives the same entries and the same entry count as reading it all.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "training/base_file.h"

namespace {

int64_t CappedCount(std::string_view data) {
    return std::min<int64_t>(qrv::CountBaseLines(data) / 3, qrv::BaseLists::kSlots);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view whole(reinterpret_cast<const char*>(data), size);
    const std::string_view start = whole.substr(0, qrv::DecidingLength(whole));
    static qrv::BaseLists fromWhole, fromStart;  // static: 1 800 strings are costly to build every run
    const qrv::BaseReadResult readWhole = qrv::ReadBaseEntries(whole, fromWhole);
    const qrv::BaseReadResult readStart = qrv::ReadBaseEntries(start, fromStart);
    QRV_FUZZ_CHECK(readWhole.entriesRead == readStart.entriesRead);
    QRV_FUZZ_CHECK(readWhole.leftOut == readStart.leftOut);
    for (int slot = 1; slot <= std::min(readWhole.entriesRead + 1, qrv::BaseLists::kSlots); ++slot) {
        QRV_FUZZ_CHECK(fromWhole.Word(slot) == fromStart.Word(slot));
        QRV_FUZZ_CHECK(fromWhole.Transcription(slot) == fromStart.Transcription(slot));
        QRV_FUZZ_CHECK(fromWhole.Translation(slot) == fromStart.Translation(slot));
    }
    QRV_FUZZ_CHECK(CappedCount(whole) == CappedCount(start));
    const bool warned = readWhole.leftOut || qrv::CountBaseLines(whole) / 3 > qrv::BaseLists::kSlots;
    QRV_FUZZ_CHECK(warned == (readStart.leftOut || qrv::CountBaseLines(start) / 3 > qrv::BaseLists::kSlots));
    const bool hasNul = whole.find('\0') != std::string_view::npos;
    QRV_FUZZ_CHECK((qrv::ProblemOfBaseBytes(whole) == qrv::BaseFileProblem::NotWordBase) == hasNul);
    return 0;
}
