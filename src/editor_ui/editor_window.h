#pragma once
#include <QMainWindow>
#include <filesystem>
#include <optional>

#include "editor/editor.h"
#include "editor_ui/table_model.h"
#include "editor_ui/undo_history.h"

class QAction;
class QDockWidget;
class QLabel;
class QLineEdit;
class QTableView;

namespace qrv::editor {

// The editor's window: the table, the menus with their shortcuts, the find bar and the IPA palette.
// Every command is the Editor's; the window only says which rows and cells it concerns.
class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    // trainerFolder holds the trainer's program file; empty: the program folder.
    EditorWindow(const std::filesystem::path& programFolder, const EditorTexts& texts, EditorShell& shell,
                 const std::filesystem::path& trainerFolder = {}, QWidget* parent = nullptr);
    ~EditorWindow() override;

    void Start(const std::optional<std::filesystem::path>& file);
    Editor& GetEditor() { return editor_; }
    QTableView* Table() const { return view_; }
    QAction* Action(const char* name) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildTable();
    void BuildActions();
    void BuildFindBar();
    void BuildIpaPalette();
    QAction* AddAction(QMenu* menu, const char* name, Text text, QList<QKeySequence> keys,
                       std::function<void()> handler);
    void Refresh();
    std::vector<int> SelectedRows() const;
    void SelectRows(RowRange rows);
    void AppendRowAtEnd();
    void DeleteSelectedRows();
    void MoveSelection(int by);
    void ShowFindBar();
    void FindNext(bool forward);
    void InsertIpa(const QString& symbol);

    const EditorTexts& texts_;
    EntryTable table_;
    UndoHistory history_;
    Editor editor_;
    TableModel model_;
    QTableView* view_ = nullptr;
    QWidget* findBar_ = nullptr;
    QLineEdit* findText_ = nullptr;
    QDockWidget* ipaPalette_ = nullptr;
    QLabel* entryStatus_ = nullptr;
};

}  // namespace qrv::editor
