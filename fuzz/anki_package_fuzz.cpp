// libFuzzer target: the editor's Anki package reader. Any bytes read without harm: a zip as a package,
// anything else both as a package (refused: not a zip) and as a collection's database, so that the
// fuzzer reaches the SQLite reading past the zip's checksums. Whatever is read is one line of error or
// notes, never both, and notes come with their field names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/anki_collection.h"
#include "editor/anki_package.h"
#include "fuzz_check.h"

namespace {

using namespace qrv::editor;

void CheckRead(const AnkiNotes& read) {
    QRV_FUZZ_CHECK(read.error.find('\n') == std::string::npos);
    if (!read.error.empty()) {
        QRV_FUZZ_CHECK(read.notes.empty() && read.fieldNames.empty() && read.otherTypeNotes == 0);
        return;
    }
    QRV_FUZZ_CHECK(read.notes.empty() || !read.fieldNames.empty());
    for (const auto& note : read.notes) QRV_FUZZ_CHECK(!note.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Within libFuzzer's memory limit, so that a bomb is refused rather than taken for a leak.
    const AnkiLimits limits{uint64_t{64} << 20};
    const AnkiNotes package = ReadAnkiPackage(bytes, limits);
    CheckRead(package);
    if (!LooksLikeZip(bytes)) {
        QRV_FUZZ_CHECK(!package.error.empty());
        std::string database(bytes);
        CheckRead(ReadAnkiCollection(database));
    }
    return 0;
}
