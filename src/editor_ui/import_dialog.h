#pragma once
#include <QDialog>
#include <string>

#include "editor/delimited.h"
#include "editor/editor_texts.h"

class QCheckBox;
class QComboBox;
class QTableWidget;

namespace qrv::editor {

// The preview of an import: the first rows as the chosen delimiter and header read them, and which column
// fills the word, the transcription and the translation.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    ImportDialog(const EditorTexts& texts, const std::u16string& fileName, std::string_view data,
                 const ImportOptions& guess, QWidget* parent = nullptr);

    ImportOptions Options() const;

private:
    void Reparse();
    void FillMappingChoices(size_t columns);
    void ShowPreview();

    const EditorTexts& texts_;
    std::string_view data_;
    SourceTable preview_;
    QComboBox* delimiter_;
    QCheckBox* header_;
    QComboBox* mapping_[kColumns];
    QTableWidget* table_;
};

}  // namespace qrv::editor
