// libFuzzer target: the editor's Anki package reader. Any bytes read without harm: a zip as a package,
// anything else both as a package (refused: not a zip) and as a collection's database, so that the
// fuzzer reaches the SQLite reading past the zip's checksums. Whatever is read is a failure with a one-line
// detail and no rows, or a table whose every row's kind has its columns; and a media file asked for by name
// is found or not, without harm.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/anki_collection.h"
#include "editor/anki_package.h"
#include "editor/delimited.h"
#include "fuzz_check.h"

namespace {

using namespace qrv::editor;

void CheckRead(const SourceTable& read) {
    QRV_FUZZ_CHECK(read.failure.detail.find('\n') == std::string::npos);
    if (read.failure) {
        QRV_FUZZ_CHECK(read.RowCount() == 0);
        return;
    }
    QRV_FUZZ_CHECK(read.RowCount() == 0 || !read.columns.empty());
    QRV_FUZZ_CHECK(read.columns.size() <= kMaxColumns);
    for (int source : read.mapping.source) QRV_FUZZ_CHECK(source < static_cast<int>(read.columns.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Within libFuzzer's memory limit, so that a bomb is refused rather than taken for a leak.
    const AnkiLimits limits{uint64_t{64} << 20, uint64_t{16} << 20};
    const SourceTable package = ReadAnkiPackage(bytes, limits);
    CheckRead(package);
    if (!LooksLikeZip(bytes)) {
        QRV_FUZZ_CHECK(package.failure.problem == ReadProblem::NotAPackage);
        std::string database(bytes);
        CheckRead(ReadAnkiCollection(database));
    } else {
        const AnkiMedia media = ReadAnkiMedia(bytes, "a.mp3", limits);
        QRV_FUZZ_CHECK(!media.failure || media.bytes.empty());
    }
    return 0;
}
