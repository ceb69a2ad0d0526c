#pragma once
#include "editor/editor_texts.h"

class QDialog;
class QFormLayout;
class QTableWidget;

namespace qrv::editor {

// Lays out an import dialog: its choices, under them a read-only preview table named as the dialog is, and
// OK and Cancel. Returns the table.
QTableWidget* LayOutImportDialog(QDialog& dialog, QFormLayout* choices, const EditorTexts& texts);

}  // namespace qrv::editor
