/*
 * Builds the dialog where the user picks which source column fills the word, the transcription and
 * the translation: one combo box per entry cell, each listing "no column" and then every source
 * column, above a table previewing at most the first 20 rows. A combo's index is the source column
 * plus one, so index 0 stands for -1. The constructor sets each index from the table's mapping,
 * and Mapping reads them back the same way.
 */
#include "editor_ui/columns_dialog.h"

#include "editor_ui/import_dialog_layout.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QTableWidget>

namespace qrv::editor {

namespace {

constexpr size_t kPreviewRows = 20;

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

std::u16string Number(size_t column) {
    return QString::number(column + 1).toStdU16String();
}

// A column as the user knows it: its field's name, its language's name with what of the language it holds,
// or its number.
std::u16string Label(const EditorTexts& texts, const SourceTable& table, size_t column) {
    const SourceColumn& source = table.columns[column];
    if (source.part != SourceColumn::Part::Text && source.language >= 0) {
        // A pronunciation or comment column is named through its language's text column, whose
        // label this same function gives.
        const Text part = source.part == SourceColumn::Part::Pronunciation ? Text::PronunciationOf : Text::CommentOf;
        return texts.Format(part, {Label(texts, table, static_cast<size_t>(source.language))});
    }
    return source.name.empty() ? texts.Format(Text::SourceColumn, {Number(column)}) : source.name;
}

}  // namespace

ColumnsDialog::ColumnsDialog(const EditorTexts& texts, const std::u16string& fileName, const SourceTable& table,
                             QWidget* parent)
    : QDialog(parent), texts_(texts) {
    setObjectName(QStringLiteral("columnsDialog"));
    setWindowTitle(Q(texts.Format(Text::ImportTitle, {fileName})));
    auto* form = new QFormLayout;
    const Text names[] = {Text::ColumnWord, Text::ColumnTranscription, Text::ColumnTranslation};
    for (int cell = 0; cell < kColumns; ++cell) {
        mapping_[cell] = new QComboBox(this);
        mapping_[cell]->setObjectName(QStringLiteral("importColumn%1").arg(cell));
        mapping_[cell]->addItem(Q(texts(Text::NoColumn)));
        for (size_t column = 0; column < table.columns.size(); ++column) {
            // Unnamed columns without a language already show their number through
            // Text::SourceColumn, so only the others get it prefixed through Text::Field.
            const bool numbered = !table.columns[column].name.empty() || table.columns[column].language >= 0;
            const std::u16string label = Label(texts, table, column);
            mapping_[cell]->addItem(Q(numbered ? texts.Format(Text::Field, {Number(column), label}) : label));
        }
        // A mapping of -1 selects item 0, the "no column" entry.
        mapping_[cell]->setCurrentIndex(table.mapping.source[static_cast<size_t>(cell)] + 1);
        form->addRow(Q(texts(names[cell])) + QStringLiteral(":"), mapping_[cell]);
    }
    table_ = LayOutImportDialog(*this, form, texts);
    resize(680, 480);
    // ShowPreview fills table_, so it must come after table_ is set from the layout.
    ShowPreview(table);
}

void ColumnsDialog::ShowPreview(const SourceTable& table) {
    const size_t rows = std::min(table.RowCount(), kPreviewRows);
    table_->setRowCount(static_cast<int>(rows));
    table_->setColumnCount(static_cast<int>(table.columns.size()));
    QStringList labels;
    for (size_t column = 0; column < table.columns.size(); ++column) labels << Q(Label(texts_, table, column));
    table_->setHorizontalHeaderLabels(labels);
    for (size_t row = 0; row < rows; ++row)
        for (size_t column = 0; column < table.columns.size(); ++column) {
            const std::string_view cell = table.Cell(row, column);
            // Only non-empty cells get an item; the others are left blank.
            if (!cell.empty())
                table_->setItem(
                    static_cast<int>(row), static_cast<int>(column),
                    new QTableWidgetItem(QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()))));
        }
    // Beyond four columns, each is sized to its contents; otherwise they stretch to fill the
    // width.
    table_->horizontalHeader()->setSectionResizeMode(table.columns.size() > 4 ? QHeaderView::ResizeToContents
                                                                              : QHeaderView::Stretch);
}

ColumnMapping ColumnsDialog::Mapping() const {
    ColumnMapping mapping;
    for (int cell = 0; cell < kColumns; ++cell)
        mapping.source[static_cast<size_t>(cell)] = mapping_[cell]->currentIndex() - 1;
    return mapping;
}

}  // namespace qrv::editor
