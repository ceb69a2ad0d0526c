// libFuzzer target: any bytes read as Anki's notes in plain text never crash and give rows as wide as the
// columns, and the entries they hold, written as Anki text and read back, are the same entries.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/anki_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const qrv::editor::SourceTable table = qrv::editor::ReadAnkiText(bytes);
    if (!table.error.empty()) {
        QRV_FUZZ_CHECK(table.error.find('\n') == std::string::npos);
        return 0;
    }
    for (const auto& row : table.rows) QRV_FUZZ_CHECK(row.size() == table.columns.size());
    for (int source : table.mapping.source) QRV_FUZZ_CHECK(source < static_cast<int>(table.columns.size()));
    const auto entries = qrv::editor::ImportTable(table, table.mapping).entries;
    const qrv::editor::SourceTable back = qrv::editor::ReadAnkiText(qrv::editor::FormatAnkiText(entries));
    QRV_FUZZ_CHECK(back.error.empty());
    QRV_FUZZ_CHECK(qrv::editor::ImportTable(back, back.mapping).entries == entries);
    return 0;
}
