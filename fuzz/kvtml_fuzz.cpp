// libFuzzer target: any bytes read as a KVTML word list never crash and give a failure with a one-line
// detail and no rows, or a table whose choices are among its columns; and the entries it holds, written as
// KVTML and read back, are the same entries, or those the format cannot carry are counted.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/import.h"
#include "editor/kvtml.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qrv::editor;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SourceTable table = ReadKvtml(bytes);
    if (table.failure) {
        QRV_FUZZ_CHECK(table.RowCount() == 0);
        QRV_FUZZ_CHECK(table.failure.detail.find('\n') == std::string::npos);
        return 0;
    }
    QRV_FUZZ_CHECK(table.transcriptionOf.size() == table.columns.size());
    for (int source : table.mapping.source) QRV_FUZZ_CHECK(source < static_cast<int>(table.columns.size()));
    const auto entries = MapRows(table, table.mapping, false).entries;
    const Exported exported = FormatKvtml(entries, u"fuzz");
    const SourceTable back = ReadKvtml(exported.bytes);
    QRV_FUZZ_CHECK(!back.failure);
    const auto again = MapRows(back, back.mapping, false).entries;
    QRV_FUZZ_CHECK(again.size() + exported.refused == entries.size());
    if (exported.refused == 0) QRV_FUZZ_CHECK(again == entries);
    return 0;
}
