// libFuzzer target: any bytes read as Anki's notes in plain text never crash and give a failure and no rows,
// or a table whose choices are among its columns; and the entries it holds, written as Anki text and read
// back, are the same entries, or those the format cannot carry are counted.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/anki_text.h"
#include "editor/import.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qrv::editor;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SourceTable table = ReadAnkiText(bytes);
    if (table.failure) {
        QRV_FUZZ_CHECK(table.RowCount() == 0 || table.failure.problem == ReadProblem::TooManyColumns);
        QRV_FUZZ_CHECK(table.failure.detail.find('\n') == std::string::npos);
        return 0;
    }
    for (int source : table.mapping.source) QRV_FUZZ_CHECK(source < static_cast<int>(table.columns.size()));
    const auto entries = MapRows(table, table.mapping, false).entries;
    const Exported exported = FormatAnkiText(entries);
    const SourceTable back = ReadAnkiText(exported.bytes);
    QRV_FUZZ_CHECK(!back.failure);
    const auto again = MapRows(back, back.mapping, false).entries;
    QRV_FUZZ_CHECK(again.size() + exported.refused == entries.size());
    if (exported.refused == 0) QRV_FUZZ_CHECK(again == entries);
    return 0;
}
