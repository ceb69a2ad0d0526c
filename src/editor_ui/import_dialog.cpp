/*
 * Shows a preview of data to be imported and collects the choices for reading it. Reparse reads at
 * most 20 rows with the chosen delimiter and header setting, refills the three mapping choices
 * with "no column" plus one entry per source column, and redraws the preview. In each mapping box,
 * index 0 stands for no column and index k for source column k - 1, so mapping values are shifted
 * by one in both directions. A new delimiter resets the mapping to DefaultMapping for the new
 * column count, while toggling the header keeps it. data_ is only a view, so the caller's data
 * must outlive the dialog.
 */
#include "editor_ui/import_dialog.h"

#include "editor_ui/import_dialog_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QTableWidget>

namespace qrv::editor {

namespace {

// Limits only the preview; Options carries no row limit.
constexpr size_t kPreviewRows = 20;
// The order matches the Comma, Semicolon and Tab entries, and a combo index is used as an index
// into this array in both directions.
constexpr char kDelimiters[] = {',', ';', '\t'};

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

}  // namespace

ImportDialog::ImportDialog(const EditorTexts& texts, const std::u16string& fileName, std::string_view data,
                           const ImportOptions& guess, QWidget* parent)
    : QDialog(parent), texts_(texts), data_(data) {
    setObjectName(QStringLiteral("importDialog"));
    setWindowTitle(Q(texts.Format(Text::ImportTitle, {fileName})));
    delimiter_ = new QComboBox(this);
    delimiter_->setObjectName(QStringLiteral("importDelimiter"));
    for (Text name : {Text::Comma, Text::Semicolon, Text::Tab}) delimiter_->addItem(Q(texts(name)));
    // An unknown guessed delimiter makes find return the end, position 3, which % 3 turns into 0,
    // the comma.
    delimiter_->setCurrentIndex(
        static_cast<int>(std::find(std::begin(kDelimiters), std::end(kDelimiters), guess.delimiter) -
                         std::begin(kDelimiters)) %
        3);
    header_ = new QCheckBox(Q(texts(Text::HeaderRow)), this);
    header_->setObjectName(QStringLiteral("importHeader"));
    header_->setChecked(guess.headerRow);

    auto* form = new QFormLayout;
    form->addRow(Q(texts(Text::Delimiter)), delimiter_);
    form->addRow(header_);
    const Text names[] = {Text::ColumnWord, Text::ColumnTranscription, Text::ColumnTranslation};
    for (int column = 0; column < kColumns; ++column) {
        mapping_[column] = new QComboBox(this);
        mapping_[column]->setObjectName(QStringLiteral("importColumn%1").arg(column));
        form->addRow(Q(texts(names[column])) + QStringLiteral(":"), mapping_[column]);
    }
    table_ = LayOutImportDialog(*this, form, texts);
    resize(640, 480);

    // The mapping choices exist only after Reparse fills them, so the guess is applied afterwards;
    // a guessed source of -1 selects index 0, no column.
    Reparse();
    for (int column = 0; column < kColumns; ++column)
        mapping_[column]->setCurrentIndex(guess.mapping.source[static_cast<size_t>(column)] + 1);
    // A new delimiter changes the columns, so the mapping is reset to the default for the new
    // column count.
    connect(delimiter_, &QComboBox::currentIndexChanged, this, [this] {
        Reparse();
        const ColumnMapping mapping = DefaultMapping(preview_.columns.size());
        for (int column = 0; column < kColumns; ++column)
            mapping_[column]->setCurrentIndex(mapping.source[static_cast<size_t>(column)] + 1);
    });
    // Toggling the header keeps the mapping, because FillMappingChoices keeps each box's index
    // where it can.
    connect(header_, &QCheckBox::toggled, this, [this] { Reparse(); });
}

void ImportDialog::Reparse() {
    ParseOptions options;
    // The delimiter box has exactly three entries, so its index stays between 0 and 2.
    options.delimiter = kDelimiters[delimiter_->currentIndex()];
    options.headerRow = header_->isChecked();
    options.maxRows = kPreviewRows;
    preview_ = ReadDelimited(data_, options);
    FillMappingChoices(preview_.columns.size());
    ShowPreview();
}

// Each box keeps its index, clamped to the new count: index 4 (source column 3) with only 2
// columns left has 3 entries, so it becomes 2. A still empty box has index -1, and it stays
// unselected.
void ImportDialog::FillMappingChoices(size_t columns) {
    for (QComboBox* choice : mapping_) {
        const int kept = choice->currentIndex();
        choice->clear();
        choice->addItem(Q(texts_(Text::NoColumn)));
        for (size_t source = 1; source <= columns; ++source)
            choice->addItem(Q(texts_.Format(Text::SourceColumn, {QString::number(source).toStdU16String()})));
        choice->setCurrentIndex(std::min(kept, choice->count() - 1));
    }
}

void ImportDialog::ShowPreview() {
    const size_t rows = preview_.RowCount(), columns = preview_.columns.size();
    table_->clear();
    table_->setRowCount(static_cast<int>(rows));
    table_->setColumnCount(static_cast<int>(columns));
    QStringList labels;
    for (size_t column = 0; column < columns; ++column) {
        const std::u16string& name = preview_.columns[column].name;
        // A column without a name from a header row gets a numbered label that counts from 1.
        labels << (!name.empty()
                       ? Q(name)
                       : Q(texts_.Format(Text::SourceColumn, {QString::number(column + 1).toStdU16String()})));
    }
    table_->setHorizontalHeaderLabels(labels);
    for (size_t row = 0; row < rows; ++row)
        for (size_t column = 0; column < columns; ++column) {
            const std::string_view cell = preview_.Cell(row, column);
            // Empty cells are left without an item.
            if (!cell.empty())
                table_->setItem(
                    static_cast<int>(row), static_cast<int>(column),
                    new QTableWidgetItem(QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()))));
        }
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

// Index 0 (no column) maps back to -1. maxRows is not set here, so the import reads every row.
ImportOptions ImportDialog::Options() const {
    ImportOptions options;
    options.delimiter = kDelimiters[delimiter_->currentIndex()];
    options.headerRow = header_->isChecked();
    for (int column = 0; column < kColumns; ++column)
        options.mapping.source[static_cast<size_t>(column)] = mapping_[column]->currentIndex() - 1;
    return options;
}

}  // namespace qrv::editor
