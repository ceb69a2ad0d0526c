/*
 * Keeps a table's non-empty cells packed into one string: each stored cell records its column and
 * where its text ends, each row records where its cells end, and a cell starts where the stored
 * cell before it ends. Readers call StartRow, then AddCell and AddSound for that row in rising
 * column order. Cell and Sounds find entries by binary search over those ends. Kinds are stored
 * only once some row has a non-zero kind. FindColumn and ColumnList resolve and list a user's
 * column choices.
 */
#include "editor/source_table.h"

#include <algorithm>
#include <optional>

#include "platform/text.h"

namespace qrv::editor {

namespace {

// Reads a choice of up to six ASCII digits as a number; the length cap keeps the sum well within
// size_t. "007" gives 7, "1a" and "" give nothing.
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

void SourceTable::StartRow(uint32_t kind) {
    // The first non-zero kind backfills 0 for every earlier row, so kinds_ holds one entry per row
    // from then on; until then it stays empty and Kind returns 0.
    if (kind != 0 && kinds_.empty()) kinds_.assign(rowEnds_.size(), 0);
    // A new row's end equals the previous row's end, so it starts with no cells.
    rowEnds_.push_back(static_cast<uint32_t>(cells_.size()));
    if (!kinds_.empty()) kinds_.push_back(kind);
}

void SourceTable::AddCell(size_t column, std::string_view text) {
    // Empty text, or a cell added before any StartRow, is dropped.
    if (text.empty() || rowEnds_.empty()) return;
    text_ += text;
    cells_.push_back({static_cast<uint32_t>(column), static_cast<uint32_t>(text_.size())});
    // Moves the current row's end past the new cell.
    rowEnds_.back() = static_cast<uint32_t>(cells_.size());
}

void SourceTable::AddSound(size_t column, std::string_view name) {
    if (rowEnds_.empty()) return;
    soundNames_ += name;
    // A sound always belongs to the last row, and rows only grow, so sounds_ stays sorted by row
    // as Sounds' binary search needs.
    sounds_.push_back({static_cast<uint32_t>(rowEnds_.size() - 1), static_cast<uint32_t>(column),
                       static_cast<uint32_t>(soundNames_.size())});
}

std::string_view SourceTable::Cell(size_t row, size_t column) const {
    if (row >= rowEnds_.size()) return {};
    // With rowEnds_ {2, 2, 5}, row 1 spans cells 2..2 (none) and row 2 spans cells 2..4.
    const auto first = cells_.begin() + (row == 0 ? 0 : rowEnds_[row - 1]);
    const auto last = cells_.begin() + rowEnds_[row];
    // The binary search relies on cells being added in rising column order within the row.
    const auto found = std::lower_bound(first, last, column,
                                        [](const StoredCell& cell, size_t wanted) { return cell.column < wanted; });
    if (found == last || found->column != column) return {};
    // text_ is one run across all rows, so a cell begins where the stored cell before it ends,
    // even one in an earlier row.
    const size_t begin = found == cells_.begin() ? 0 : (found - 1)->end;
    return std::string_view(text_).substr(begin, found->end - begin);
}

std::vector<std::string_view> SourceTable::Sounds(size_t row, size_t column) const {
    std::vector<std::string_view> names;
    const auto first = std::lower_bound(sounds_.begin(), sounds_.end(), row,
                                        [](const StoredSound& sound, size_t wanted) { return sound.row < wanted; });
    // Sounds of other columns in the row are skipped; those kept come out in the order they were
    // added.
    for (auto sound = first; sound != sounds_.end() && sound->row == row; ++sound) {
        if (sound->column != column) continue;
        const size_t begin = sound == sounds_.begin() ? 0 : (sound - 1)->end;
        names.push_back(std::string_view(soundNames_).substr(begin, sound->end - begin));
    }
    return names;
}

bool SourceTable::HasColumn(size_t row, size_t column) const {
    // A kind beyond kindColumns, or a column beyond its kind's list, counts as absent.
    if (kindColumns.empty()) return true;
    const uint32_t kind = Kind(row);
    return kind < kindColumns.size() && column < kindColumns[kind].size() && kindColumns[kind][column];
}

size_t SourceTable::StoredBytes() const {
    // Capacities rather than sizes, so reserved but unused memory is counted too.
    return text_.capacity() + soundNames_.capacity() + cells_.capacity() * sizeof(StoredCell) +
           rowEnds_.capacity() * sizeof(uint32_t) + kinds_.capacity() * sizeof(uint32_t) +
           sounds_.capacity() * sizeof(StoredSound) + columns.capacity() * sizeof(SourceColumn);
}

int FindColumn(const SourceTable& table, std::u16string_view choice) {
    // A numeric choice never falls back to names: with three columns, "2" gives 1 while "0" or "4"
    // give -1.
    if (const auto number = ColumnNumber(choice))
        return *number >= 1 && *number <= table.columns.size() ? static_cast<int>(*number - 1) : -1;
    // The first column whose name or alias matches wins; empty names and aliases are never
    // compared.
    for (size_t column = 0; column < table.columns.size(); ++column) {
        const SourceColumn& named = table.columns[column];
        if ((!named.name.empty() && SameIgnoringCase(named.name, choice)) ||
            (!named.alias.empty() && SameIgnoringCase(named.alias, choice)))
            return static_cast<int>(column);
    }
    return -1;
}

std::string ColumnList(const SourceTable& table) {
    std::string list;
    for (size_t column = 0; column < table.columns.size(); ++column) {
        if (column > 0) list += ", ";
        // Numbers are 1-based, as FindColumn expects of a numeric choice.
        list += std::to_string(column + 1);
        if (!table.columns[column].name.empty()) list += " " + ToStore(table.columns[column].name);
    }
    return list;
}

}  // namespace qrv::editor
