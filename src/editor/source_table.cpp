#include "editor/source_table.h"

#include "platform/text.h"

namespace qrv::editor {

namespace {

std::optional<size_t> ColumnNumber(std::u16string_view choice) {
    if (choice.empty() || choice.size() > 6) return std::nullopt;
    size_t number = 0;
    for (char16_t c : choice) {
        if (c < u'0' || c > u'9') return std::nullopt;
        number = number * 10 + (c - u'0');
    }
    return number;
}

}  // namespace

int FindColumn(const SourceTable& table, std::u16string_view choice) {
    if (const auto number = ColumnNumber(choice))
        return *number >= 1 && *number <= table.columns.size() ? static_cast<int>(*number - 1) : -1;
    for (size_t column = 0; column < table.columns.size(); ++column) {
        const SourceColumn& named = table.columns[column];
        if ((!named.name.empty() && SameIgnoringCase(named.name, choice)) ||
            (!named.alias.empty() && SameIgnoringCase(named.alias, choice)))
            return static_cast<int>(column);
    }
    return -1;
}

TableImport ImportTable(const SourceTable& table, const ColumnMapping& mapping) {
    TableImport result;
    result.entries.reserve(table.rows.size());
    for (const std::vector<std::u16string>& row : table.rows) {
        Entry entry;
        for (size_t cell = 0; cell < static_cast<size_t>(kColumns); ++cell) {
            const int source = mapping.source[cell];
            if (source < 0 || static_cast<size_t>(source) >= row.size()) continue;
            entry.cells[cell] = row[static_cast<size_t>(source)];
            if (JoinLineBreaks(entry.cells[cell])) ++result.joinedLineBreaks;
        }
        if (entry.Cell(Column::Word).empty() || entry.Cell(Column::Translation).empty()) {
            ++result.leftOut;
            continue;
        }
        result.entries.push_back(std::move(entry));
    }
    return result;
}

}  // namespace qrv::editor
