/*
 * Builds the layout of an import dialog: its choices, a read-only preview table and OK and Cancel
 * buttons wired to accept and reject. The table takes the dialog's window title as its accessible
 * name, so the title must be set before this is called.
 */
#include "editor_ui/import_dialog_layout.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qrv::editor {

QTableWidget* LayOutImportDialog(QDialog& dialog, QFormLayout* choices, const EditorTexts& texts) {
    auto* table = new QTableWidget(&dialog);
    table->setObjectName(QStringLiteral("importPreview"));
    table->setAccessibleName(dialog.windowTitle());
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // Only Cancel gets a text of its own; OK keeps Qt's label.
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromStdU16String(texts(Text::Cancel)));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(choices);
    layout->addWidget(table);
    layout->addWidget(buttons);
    return table;
}

}  // namespace qrv::editor
