#pragma once
#include <QDialog>
#include <string>

#include "editor/editor_texts.h"
#include "editor/source_table.h"

class QComboBox;
class QTableWidget;

namespace qrv::editor {

// The preview of a word list or deck: its first rows under their field or language names, and which column
// fills the word, the transcription and the translation.
class ColumnsDialog : public QDialog {
    Q_OBJECT
public:
    ColumnsDialog(const EditorTexts& texts, const std::u16string& fileName, const SourceTable& table,
                  QWidget* parent = nullptr);

    ColumnMapping Mapping() const;

private:
    void ShowPreview(const SourceTable& table);

    const EditorTexts& texts_;
    QComboBox* mapping_[kColumns];
    QTableWidget* table_;
};

}  // namespace qrv::editor
