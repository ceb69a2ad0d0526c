/*
 * Presents the entry table to Qt's views, with each row an entry and each column a cell, and takes
 * colours and tooltips from the Editor. Edits go to Editor::SetCell rather than to the table
 * itself. For its whole life the model is the table's observer, and it turns the table's insert,
 * remove and change reports into Qt's begin/end row calls and dataChanged. That is how views learn
 * of every change, including changes made through setData.
 */
#include "editor_ui/table_model.h"

#include <QBrush>
#include <QColor>

namespace qrv::editor {

namespace {

const QColor kMissingColour(255, 214, 214);
const QColor kUndecodableColour(255, 224, 176);
const QColor kBeyondLimitColour(Qt::gray);

}  // namespace

TableModel::TableModel(EntryTable& table, Editor& editor, const EditorTexts& texts, QObject* parent)
    : QAbstractTableModel(parent), table_(table), editor_(editor), texts_(texts) {
    // Registering here and clearing in the destructor keeps the table from calling into a model
    // that no longer exists.
    table_.SetObserver(this);
}

TableModel::~TableModel() {
    table_.SetObserver(nullptr);
}

int TableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invisible root has rows, so a valid parent has none.
    return parent.isValid() ? 0 : table_.Size();
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    // Guards against a view asking for a row the table no longer has.
    if (!index.isValid() || index.row() >= table_.Size()) return {};
    const int row = index.row(), column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return QString::fromStdU16String(table_.Row(row).cells[static_cast<size_t>(column)]);
        case Qt::BackgroundRole:
            switch (editor_.Mark(row, column)) {
                case CellMark::Missing: return QBrush(kMissingColour);
                case CellMark::Undecodable: return QBrush(kUndecodableColour);
                case CellMark::None: return {};
            }
            // Reached only for a mark value outside the three handled ones.
            return {};
        case Qt::ForegroundRole:
            return editor_.BeyondTrainerLimit(row) ? QVariant(QBrush(kBeyondLimitColour)) : QVariant();
        case Qt::ToolTipRole: {
            const std::u16string hint = editor_.Hint(row, column);
            return hint.empty() ? QVariant() : QVariant(QString::fromStdU16String(hint));
        }
        default: return {};
    }
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    // The view's text is handed to the Editor, whose answer tells the view whether the edit took;
    // no dataChanged is sent from here.
    return editor_.SetCell(index.row(), index.column(), value.toString().toStdU16String());
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        static constexpr Text kHeaders[] = {Text::ColumnWord, Text::ColumnTranscription, Text::ColumnTranslation};
        return section >= 0 && section < kColumns ? QString::fromStdU16String(texts_(kHeaders[section])) : QVariant();
    }
    if (orientation != Qt::Vertical) return {};
    switch (role) {
        case Qt::DisplayRole:  // the entry number, and a note for an entry with a recording of its own
            // Rows are numbered from one, so row 0 with its own recording reads "1 ♪".
            return editor_.HasRecording(section) ? QStringLiteral("%1 \u266A").arg(section + 1)
                                                 : QString::number(section + 1);
        case Qt::ForegroundRole:
            return editor_.BeyondTrainerLimit(section) ? QVariant(QBrush(kBeyondLimitColour)) : QVariant();
        case Qt::ToolTipRole: {
            QStringList hints;
            if (editor_.HasRecording(section)) hints << QString::fromStdU16String(texts_(Text::RecordingHint));
            if (editor_.BeyondTrainerLimit(section)) hints << QString::fromStdU16String(texts_(Text::BeyondLimitHint));
            // Both hints may appear, one per line.
            return hints.isEmpty() ? QVariant() : QVariant(hints.join(QLatin1Char('\n')));
        }
        default: return {};
    }
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? QAbstractTableModel::flags(index) | Qt::ItemIsEditable : Qt::NoItemFlags;
}

void TableModel::BeforeRemove(int first, int count) {
    // Qt takes the last row inclusively, so first 4 and count 2 announce rows 4 and 5.
    beginRemoveRows(QModelIndex(), first, first + count - 1);
}

void TableModel::AfterRemove() {
    endRemoveRows();
}

void TableModel::BeforeInsert(int first, int count) {
    beginInsertRows(QModelIndex(), first, first + count - 1);
}

void TableModel::AfterInsert() {
    endInsertRows();
}

void TableModel::Changed(int first, int count) {
    // Marks every column of the changed rows, from column 0 to kColumns - 1.
    emit dataChanged(index(first, 0), index(first + count - 1, kColumns - 1));
}

}  // namespace qrv::editor
