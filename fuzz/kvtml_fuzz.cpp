// libFuzzer target: any bytes read as a KVTML word list never crash and give rows as wide as the columns,
// and the entries they hold, written as KVTML and read back, are the same entries.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/kvtml.h"
#include "fuzz_check.h"

namespace {

// XML 1.0 cannot hold these; the writer leaves them out.
bool WritableInXml(const std::u16string& text) {
    for (char16_t c : text)
        if (c < 0x20 && c != u'\t') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const qrv::editor::SourceTable table = qrv::editor::ReadKvtml(bytes);
    if (!table.error.empty()) {
        QRV_FUZZ_CHECK(table.rows.empty());
        QRV_FUZZ_CHECK(table.error.find('\n') == std::string::npos);
        return 0;
    }
    QRV_FUZZ_CHECK(table.transcriptionOf.size() == table.columns.size());
    for (const auto& row : table.rows) QRV_FUZZ_CHECK(row.size() == table.columns.size());
    for (int source : table.mapping.source) QRV_FUZZ_CHECK(source < static_cast<int>(table.columns.size()));
    const auto entries = qrv::editor::ImportTable(table, table.mapping).entries;
    for (const auto& entry : entries)
        for (const auto& cell : entry.cells)
            if (!WritableInXml(cell)) return 0;
    const qrv::editor::SourceTable back = qrv::editor::ReadKvtml(qrv::editor::FormatKvtml(entries, u"fuzz"));
    QRV_FUZZ_CHECK(back.error.empty());
    QRV_FUZZ_CHECK(qrv::editor::ImportTable(back, back.mapping).entries == entries);
    return 0;
}
